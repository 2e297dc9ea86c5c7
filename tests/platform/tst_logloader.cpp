// The operator's log loaded off the window's thread: counts, a missing or unreadable file, and a
// file that changes on disk (written in place, or replaced by a new one) loaded again.
#include "countrytable.h"
#include "logloader.h"
#include "nofile.h"
#include "packagecountries.h"
#include "samplelog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int Generous = 10000;

bool writeFile(const QString &path, const QByteArray &content,
               QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    return file.open(mode) && file.write(content) == content.size();
}

bool appendFile(const QString &path, const QByteArray &content)
{
    return writeFile(path, content, QIODevice::Append);
}

// A log file's place in a folder of its own, and a loader that keeps every result it reports.
struct WatchedLog {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.adi"));
    QList<LogLoader::Result> results;
    LogLoader loader{[this](const LogLoader::Result &r) { results << r; }};
};

QByteArray qso(const char *call, const char *band)
{
    return QByteArray("<CALL:") + QByteArray::number(qstrlen(call)) + '>' + call +
           "<BAND:" + QByteArray::number(qstrlen(band)) + '>' + band + "<MODE:2>CW<EOR>\n";
}

} // namespace

class TestLogLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        countries_ = std::make_shared<CountryTable>(packagecountries::table());
        QVERIFY2(!countries_->isEmpty(), packagecountries::missing);
    }

    void loadsAndCounts()
    {
        WatchedLog log;
        QVERIFY(writeFile(log.path, samplelog::text));
        log.loader.watch(log.path, countries_);
        QVERIFY(log.results.isEmpty()); // loaded off this thread
        QTRY_COMPARE_WITH_TIMEOUT(log.results.size(), 1, Generous);
        const LogLoader::Result &r = log.results.first();
        QCOMPARE(r.path, log.path);
        QVERIFY(r.worked);
        QVERIFY(r.error.isEmpty());
        QCOMPARE(r.qsos, samplelog::qsos);
        QCOMPARE(r.skipped, samplelog::skipped);
        QCOMPARE(r.unresolved, 0);
        QCOMPARE(r.worked->qsoCount(), samplelog::qsos);
    }

    // What is no log is not loaded and says why; a FIFO never holds the worker (no writer ever
    // comes) and /dev/zero is never read.
    void missingAndUnreadable_data()
    {
        nofile::addCommonRows();
        QTest::newRow("missing") << QByteArray("missing")
                                 << QByteArray("No such file or directory");
    }
    void missingAndUnreadable()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, problem);
        WatchedLog log;
        const QByteArray path = nofile::make(kind, QFile::encodeName(log.path));
        QVERIFY(!path.isEmpty());
        log.loader.watch(QFile::decodeName(path), countries_);
        QTRY_COMPARE_WITH_TIMEOUT(log.results.size(), 1, Generous);
        QVERIFY(!log.results.first().worked);
        QCOMPARE(log.results.first().error, QString::fromLatin1(problem));
    }

    void changesOnDiskAreLoaded()
    {
        WatchedLog log;
        QVERIFY(writeFile(log.path, qso("W1AW", "20m")));
        log.loader.watch(log.path, countries_);
        QTRY_COMPARE_WITH_TIMEOUT(log.results.size(), 1, Generous);
        QCOMPARE(log.results.last().qsos, 1);

        // A logging program appends a QSO.
        QVERIFY(appendFile(log.path, qso("DL6FBL", "40m")));
        QTRY_COMPARE_WITH_TIMEOUT(log.results.last().qsos, 2, Generous);

        // Another one writes a new file and renames it over the old one.
        const QString fresh = log.dir.filePath(QStringLiteral("log.adi.new"));
        QVERIFY(writeFile(fresh, qso("W1AW", "20m") + qso("DL6FBL", "40m") + qso("JA1BRK", "15m")));
        QVERIFY(QFile::remove(log.path));
        QVERIFY(QFile::rename(fresh, log.path));
        QTRY_COMPARE_WITH_TIMEOUT(log.results.last().qsos, 3, Generous);

        // And the replaced file is still watched.
        QVERIFY(appendFile(log.path, qso("VK2IO", "20m")));
        QTRY_COMPARE_WITH_TIMEOUT(log.results.last().qsos, 4, Generous);
        QVERIFY(log.results.last().worked->last(150)); // Australia
    }

    // The folder is watched for a log replaced by a new file, but another file written beside the
    // log (the settings file, a logging program's own) is no reason to read the log again.
    void otherFilesInTheFolderLeaveTheLogAlone()
    {
        WatchedLog log;
        QVERIFY(writeFile(log.path, qso("W1AW", "20m")));
        log.loader.watch(log.path, countries_);
        QTRY_COMPARE_WITH_TIMEOUT(log.results.size(), 1, Generous);
        QVERIFY(writeFile(log.dir.filePath(QStringLiteral("DORIVIDE.INI")), "[PACKET]\nTCPIP=1\n"));
        QTest::qWait(3 * LogLoader::SettleMilliseconds);
        QCOMPARE(log.results.size(), 1);
        QVERIFY(appendFile(log.path, qso("DL6FBL", "40m")));
        QTRY_COMPARE_WITH_TIMEOUT(log.results.size(), 2, Generous);
        QCOMPARE(log.results.last().qsos, 2);
    }

    void fileCreatedLaterIsLoaded()
    {
        WatchedLog log;
        log.loader.watch(log.path, countries_);
        QTRY_COMPARE_WITH_TIMEOUT(log.results.size(), 1, Generous);
        QVERIFY(!log.results.last().worked);
        QVERIFY(writeFile(log.path, qso("W1AW", "20m")));
        QTRY_VERIFY_WITH_TIMEOUT(log.results.last().worked, Generous);
        QCOMPARE(log.results.last().qsos, 1);
    }

    void noPathNoLoad()
    {
        WatchedLog log;
        log.loader.watch(QString(), countries_);
        QTest::qWait(LogLoader::SettleMilliseconds * 2);
        QVERIFY(log.results.isEmpty());
    }

private:
    std::shared_ptr<CountryTable> countries_;
};

QTEST_GUILESS_MAIN(TestLogLoader)
#include "tst_logloader.moc"
