// The rule for every file the program reads: a plain file is read whole or in part; a folder, a
// FIFO, a device, a socket, a file larger than its kind and a missing file are refused with their
// reason, without blocking and without reading past the cap; a problem is news once per file.
#include "filerule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

class TestFileRule : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    int socket_ = -1;
    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QString put(const char *name, const QByteArray &content)
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
        return f.fileName();
    }

private slots:
    void cleanup()
    {
        // A reader that blocked would never come back: the alarm ends the test run instead.
        ::alarm(0);
        if (socket_ >= 0)
            ::close(socket_);
        socket_ = -1;
        QFile::remove(path("target"));
        QDir(path("target")).removeRecursively();
    }

    void readsAPlainFile()
    {
        const QString file = put("plain.txt", "line one\nline two\n");
        const filerule::Read whole = filerule::read(file, filerule::ConnectScript);
        QVERIFY(whole.ok());
        QCOMPARE(whole.bytes, QByteArray("line one\nline two\n"));
        QVERIFY(whole.stamp.regular);
        QCOMPARE(whole.stamp.size, 18);
        QCOMPARE(whole.stamp, FileStamp::of(file));

        const filerule::Read head = filerule::read(file, filerule::ConnectScript, 4);
        QVERIFY(head.ok());
        QCOMPARE(head.bytes, QByteArray("line"));

        const filerule::Read empty = filerule::read(put("empty.txt", {}), filerule::BeaconText);
        QVERIFY(empty.ok());
        QVERIFY(empty.bytes.isEmpty());
    }

    // Nothing here is read; each is refused at once with its reason.
    void refuses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("problem");
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing") << "missing" << QByteArray("No such file or directory") << true;
        QTest::newRow("folder") << "folder" << QByteArray("a folder, not a regular file") << false;
        QTest::newRow("FIFO without a writer")
            << "fifo" << QByteArray("a named pipe, not a regular file") << false;
        QTest::newRow("/dev/zero")
            << "/dev/zero" << QByteArray("a device, not a regular file") << false;
        QTest::newRow("link to /dev/zero")
            << "link" << QByteArray("a device, not a regular file") << false;
        QTest::newRow("socket") << "socket" << QByteArray("a socket, not a regular file") << false;
        QTest::newRow("larger than its kind (a sparse 200 MB file)")
            << "huge" << QByteArray("209715200 bytes, more than a country file may have (8 MB)")
            << false;
        QTest::newRow("one byte over") << "over"
                                       << QByteArray("4097 bytes, more than a beacon text may "
                                                     "have (4 KB)")
                                       << false;
        QTest::newRow("empty name") << "" << QByteArray("No such file or directory") << true;
    }
    void refuses()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, problem);
        QFETCH(bool, missing);
        ::alarm(20);
        QString file = path("target");
        filerule::Kind rule = filerule::CountryFile;
        if (kind == "missing") {
            file = path("no/such/file");
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(file));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (kind == "/dev/zero") {
            file = QStringLiteral("/dev/zero");
        } else if (kind == "link") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        } else if (kind == "socket") {
            socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(file);
            QVERIFY(size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            QCOMPARE(::bind(socket_, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        } else if (kind == "huge") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(200 * filerule::MiB));
        } else if (kind == "over") {
            put("target", QByteArray(4097, 'b'));
            rule = filerule::BeaconText;
        } else {
            file.clear();
        }
        const filerule::Read read = filerule::read(file, rule);
        QVERIFY(!read.ok());
        QCOMPARE(read.problem, problem);
        QCOMPARE(read.missing, missing);
        QVERIFY(read.bytes.isEmpty());
    }

    // A file exactly as large as its kind allows is read; asking for its first bytes of a file too
    // large for its kind still refuses it.
    void capIsInclusive()
    {
        const QString file = put("beacon.txt", QByteArray(4096, 'b'));
        QCOMPARE(filerule::read(file, filerule::BeaconText).bytes.size(), 4096);
        put("beacon.txt", QByteArray(5000, 'b'));
        QVERIFY(!filerule::read(file, filerule::BeaconText, 10).ok());
    }

    void unreadableFile()
    {
        const QString file = put("locked.txt", "secret");
        QFile::setPermissions(file, QFileDevice::Permissions());
        if (QFile(file).open(QIODevice::ReadOnly))
            QSKIP("this user may read an unreadable file (root)");
        const filerule::Read read = filerule::read(file, filerule::SettingsFile);
        QCOMPARE(read.problem, QByteArray("Permission denied"));
        QVERIFY(!read.missing);
    }

    // The log's folder changes all the time: its problem is told once, until it changes or the
    // file was read in between.
    void problemIsNewsOnce()
    {
        filerule::ProblemMemory memory;
        const QString log = QStringLiteral("/home/op/log.adi");
        QVERIFY(memory.isNews(log, "a folder, not a regular file"));
        QVERIFY(!memory.isNews(log, "a folder, not a regular file"));
        QVERIFY(memory.isNews(QStringLiteral("/home/op/cty.dat"), "a folder, not a regular file"));
        QVERIFY(memory.isNews(log, "Permission denied"));
        QVERIFY(!memory.isNews(log, "Permission denied"));
        memory.forget(log);
        QVERIFY(memory.isNews(log, "Permission denied"));
    }
};

QTEST_GUILESS_MAIN(TestFileRule)
#include "tst_filerule.moc"
