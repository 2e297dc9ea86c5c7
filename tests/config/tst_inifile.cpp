// The settings file: read rules, write rules that keep every other byte, and the atomic replace.
#include "inifile.h"
#include "numtext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Every case shares one temporary folder. init() runs before each case and clears the settings
// path, so each case starts with no settings file unless it writes one.
class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // This is the settings path each case uses unless it builds its own. It lies inside dir_, so
    // it goes away with the temporary folder.
    QString path() const { return dir_.filePath(QStringLiteral("DORIVIDE.INI")); }
    // Writes the given bytes as the whole file, so each row controls every byte the reader sees,
    // including line ends and a byte-order mark.
    void put(const QByteArray &content)
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // A file that cannot be opened yields a marker text instead of empty content, so a missing
    // file never compares equal to an expected empty file.
    QByteArray get() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    // Two removals are needed: QFile::remove handles a plain file or pipe, and removeRecursively
    // handles the folder that the "folder" row of failuresAreToldOnce makes at this path.
    void init()
    {
        QFile::remove(path());
        QDir(path()).removeRecursively();
    }

    // Each row gives a whole file, the section and key asked for, the buffer size and the expected
    // result. readString() is given XQ7VUX-12 as its default, so rows expecting that text are the
    // ones where the key must count as absent.
    void readString_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("crlf") << QByteArray("[PACKET]\r\nMYCALL=SV1ABC\r\n") << QByteArray("PACKET")
                              << QByteArray("MYCALL") << 15 << QByteArray("SV1ABC");
        QTest::newRow("lf") << QByteArray("[PACKET]\nMYCALL=SV1ABC\n") << QByteArray("PACKET")
                            << QByteArray("MYCALL") << 15 << QByteArray("SV1ABC");
        QTest::newRow("no final line end")
            << QByteArray("[PACKET]\nMYCALL=SV1ABC") << QByteArray("PACKET") << QByteArray("MYCALL")
            << 15 << QByteArray("SV1ABC");
        QTest::newRow("names ignore case")
            << QByteArray("[packet]\nMyCall=SV1ABC\n") << QByteArray("PACKET")
            << QByteArray("MYCALL") << 15 << QByteArray("SV1ABC");
        // Blanks and tabs are dropped around the section name, the key and the equals sign.
        // Trailing blanks of the value are dropped too, and the CRLF is not part of the value.
        QTest::newRow("blanks around name and =")
            << QByteArray("  [ PACKET ]  \n\t MYCALL \t=  SV1ABC  \r\n") << QByteArray("PACKET")
            << QByteArray("MYCALL") << 15 << QByteArray("SV1ABC");
        // The UTF-8 byte-order mark before the first header must not stop that line from being
        // read as a section header.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF[PACKET]\nMYCALL=SV1ABC\n") << QByteArray("PACKET")
            << QByteArray("MYCALL") << 15 << QByteArray("SV1ABC");
        // When a key appears twice in one section, the lookup stops at the first match.
        QTest::newRow("first of two keys counts")
            << QByteArray("[PACKET]\nMYCALL=FIRST\nMYCALL=SECOND\n") << QByteArray("PACKET")
            << QByteArray("MYCALL") << 15 << QByteArray("FIRST");
        // Text before any section, comment lines and lines without an equals sign are skipped, and
        // none of them ends the section.
        QTest::newRow("lines that are not key=value")
            << QByteArray("garbage\n[PACKET]\n; a comment\njust words\nMYCALL=SV1ABC\n")
            << QByteArray("PACKET") << QByteArray("MYCALL") << 15 << QByteArray("SV1ABC");
        QTest::newRow("key in another section is absent")
            << QByteArray("[CLUSTER]\nMYCALL=SV1ABC\n") << QByteArray("PACKET")
            << QByteArray("MYCALL") << 15 << QByteArray("XQ7VUX-12");
        // A key that is present with an empty value gives an empty result, not the default; only a
        // missing key brings the default.
        QTest::newRow("present empty value is empty")
            << QByteArray("[PACKET]\nMYCALL=\n") << QByteArray("PACKET") << QByteArray("MYCALL")
            << 15 << QByteArray("");
        // The size counts a terminating byte: size 15 leaves room for 14 characters, so the
        // 20-letter value comes back as ABCDEFGHIJKLMN.
        QTest::newRow("cut to buffer size minus one")
            << QByteArray("[PACKET]\nMYCALL=ABCDEFGHIJKLMNOPQRST\n") << QByteArray("PACKET")
            << QByteArray("MYCALL") << 15 << QByteArray("ABCDEFGHIJKLMN");
        // The default goes through the same cut: size 4 keeps 3 characters of XQ7VUX-12, giving
        // XQ7.
        QTest::newRow("default cut too") << QByteArray("") << QByteArray("PACKET")
                                         << QByteArray("MYCALL") << 4 << QByteArray("XQ7");
        // One pair of surrounding double quotes is removed, and the blank inside them is kept.
        QTest::newRow("quotes removed")
            << QByteArray("[PACKET]\nMYCALL=\"SV1 ABC\"\n") << QByteArray("PACKET")
            << QByteArray("MYCALL") << 15 << QByteArray("SV1 ABC");
        // Only the first equals sign splits key from value, so the value may contain more equals
        // signs.
        QTest::newRow("equals inside value")
            << QByteArray("[SCRIPT]\nSCRIPTCONNECT=a=b.scr\n") << QByteArray("SCRIPT")
            << QByteArray("SCRIPTCONNECT") << 260 << QByteArray("a=b.scr");
        QTest::newRow("backslashes and commas kept")
            << QByteArray("[WINDOW]\nPLACE=0,1,-1,-1,C:\\x\n") << QByteArray("WINDOW")
            << QByteArray("PLACE") << 300 << QByteArray("0,1,-1,-1,C:\\x");
        // A second header with the same name is not merged with the first. Only the first [PACKET]
        // is searched, it has no MYCALL, and so the default comes back.
        QTest::newRow("only the first section of a name")
            << QByteArray("[PACKET]\nA=1\n[PACKET]\nMYCALL=LATER\n") << QByteArray("PACKET")
            << QByteArray("MYCALL") << 15 << QByteArray("XQ7VUX-12");
    }
    // Each row writes its file, opens a fresh IniFile on it and reads one key through the
    // byte-level reader.
    void readString()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(int, size);
        QFETCH(QByteArray, expected);
        put(file);
        IniFile ini(path());
        QCOMPARE(ini.readString(section, key, "XQ7VUX-12", size), expected);
    }

    // An absent key gives the default 77, but a present key whose text has no leading digits gives
    // 0, not the default.
    void readInt_data()
    {
        QTest::addColumn<QByteArray>("value"); // null: key absent
        QTest::addColumn<int>("expected");
        QTest::newRow("absent gives default") << QByteArray() << 77;
        QTest::newRow("plain") << QByteArray("9000") << 9000;
        QTest::newRow("empty is zero") << QByteArray("") << 0;
        QTest::newRow("text is zero") << QByteArray("abc") << 0;
        QTest::newRow("leading digits") << QByteArray("12abc") << 12;
        QTest::newRow("negative") << QByteArray("-5") << -5;
        QTest::newRow("plus sign") << QByteArray("+7") << 7;
        // Eleven nines exceed the int range, and the result clamps to INT_MAX, 2147483647, instead
        // of wrapping.
        QTest::newRow("saturates") << QByteArray("99999999999") << 2147483647;
    }
    void readInt()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        // A null value leaves the section without the key, so only the default can answer.
        put(value.isNull() ? QByteArray("[PACKET]\n") : "[PACKET]\nTCPPORT=" + value + "\n");
        IniFile ini(path());
        QCOMPARE(ini.readInt("PACKET", "TCPPORT", 77), expected);
    }

    // init() has left no file at the path, so every typed key read here must yield its own
    // default.
    void missingFileGivesDefaults()
    {
        IniFile ini(path());
        QCOMPARE(ini.read(keys::MyCall), QByteArray("XQ7VUX-12"));
        QCOMPARE(ini.read(keys::ClusterCall), QByteArray("CLUSTER"));
        QCOMPARE(ini.read(keys::TcpPort), 9000);
        QCOMPARE(ini.read(keys::ScrollBuffer), 8000);
    }

    // Each row gives the file before the write, the single write to make, and the exact bytes
    // expected afterwards.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("creates the file")
            << QByteArray() << QByteArray("PANE") << QByteArray("SPLITER") << QByteArray("0.800000")
            << QByteArray("[PANE]\nSPLITER=0.800000\n");
        // Only the value changes. The comment lines, the key's own spelling and the blanks before
        // the equals sign stay; the trailing blanks after OLD go; the file's CRLF line ends are
        // kept.
        QTest::newRow("replaces only the value, keeps comments and crlf")
            << QByteArray("; my settings\r\n[PACKET]\r\n; call\r\nMyCall = OLD  \r\nX=1\r\n")
            << QByteArray("PACKET") << QByteArray("MYCALL") << QByteArray("SV1ABC")
            << QByteArray("; my settings\r\n[PACKET]\r\n; call\r\nMyCall = SV1ABC\r\nX=1\r\n");
        // A new key goes right after the section's last key line, ahead of the blank line before
        // [CLUSTER], and it uses the file's CRLF line end.
        QTest::newRow("adds a key after the section's last line")
            << QByteArray("[PACKET]\r\nA=1\r\n\r\n[CLUSTER]\r\nB=2\r\n") << QByteArray("PACKET")
            << QByteArray("PORT") << QByteArray("3")
            << QByteArray("[PACKET]\r\nA=1\r\nPORT=3\r\n\r\n[CLUSTER]\r\nB=2\r\n");
        // When the last line has no line end, one is added before the new key, and the new key
        // gets one of its own.
        QTest::newRow("adds a key to a last section without line end")
            << QByteArray("[PACKET]\nA=1") << QByteArray("PACKET") << QByteArray("PORT")
            << QByteArray("3") << QByteArray("[PACKET]\nA=1\nPORT=3\n");
        // The unknown section and the trailing comment without a line end are kept as they are.
        // The missing section is appended at the end, after a line end is added.
        QTest::newRow("adds a section at the end")
            << QByteArray("[UNKNOWN]\nZ=9\n# kept") << QByteArray("WINDOW") << QByteArray("ACTIVE")
            << QByteArray("1") << QByteArray("[UNKNOWN]\nZ=9\n# kept\n[WINDOW]\nACTIVE=1\n");
        QTest::newRow("empty value") << QByteArray("[SCRIPT]\nSCRIPTCONNECT=x.scr\n")
                                     << QByteArray("SCRIPT") << QByteArray("SCRIPTCONNECT")
                                     << QByteArray("") << QByteArray("[SCRIPT]\nSCRIPTCONNECT=\n");
        // Only the value's first line, SV, is written, so a value can never add lines such as a
        // section header. The file ends byte for byte as it was.
        QTest::newRow("line end inside a value is cut")
            << QByteArray("[CLUSTER]\nPREFIX=SV\n") << QByteArray("CLUSTER") << QByteArray("PREFIX")
            << QByteArray("SV\n[PACKET]") << QByteArray("[CLUSTER]\nPREFIX=SV\n");
        // The write changes the same key a read would find, which is the first of the two.
        QTest::newRow("first of two keys is written")
            << QByteArray("[A]\nK=1\nK=2\n") << QByteArray("A") << QByteArray("K")
            << QByteArray("3") << QByteArray("[A]\nK=3\nK=2\n");
        // Section and key names match regardless of case for writes too, and the byte-order mark
        // before the first header survives the rewrite.
        QTest::newRow("byte-order mark kept")
            << QByteArray("\xEF\xBB\xBF[A]\nK=1\n") << QByteArray("a") << QByteArray("k")
            << QByteArray("2") << QByteArray("\xEF\xBB\xBF[A]\nK=2\n");
    }
    // After the write the file must match the row exactly. Reading the key back through the same
    // object must give the value cut at its first line end, as the write did: SV for the line-end
    // row.
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        if (!before.isNull())
            put(before);
        IniFile ini(path());
        ini.writeString(section, key, value);
        QCOMPARE(get(), after);
        QCOMPARE(ini.readString(section, key, "?", 300), value.split('\n').first());
    }

    void writeReplacesTheFileAtomically()
    {
        // A second name for the old file keeps the old content: the write made a new file and
        // renamed it over the old one, it did not rewrite the old one in place.
        put("[PACKET]\nMYCALL=OLD\n");
        // The second name sits in the same folder, so after the write the folder must hold exactly
        // two files: the settings file and this name.
        const QString other = dir_.filePath(QStringLiteral("old-link"));
        QFile::remove(other);
        QCOMPARE(
            ::link(QFile::encodeName(path()).constData(), QFile::encodeName(other).constData()), 0);
        IniFile ini(path());
        ini.writeString("PACKET", "MYCALL", "NEW");
        QCOMPARE(get(), QByteArray("[PACKET]\nMYCALL=NEW\n"));
        QFile old(other);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("[PACKET]\nMYCALL=OLD\n"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files).size(), 2);
    }

    // None of the folders on this path exist, so the write fails. The object must still give
    // defaults afterwards, and it must not create the missing folders while trying.
    void failedWriteChangesNothing()
    {
        IniFile ini(dir_.filePath(QStringLiteral("no/such/dir/DORIVIDE.INI")));
        ini.writeString("PACKET", "MYCALL", "NEW");
        QCOMPARE(ini.read(keys::MyCall), QByteArray("XQ7VUX-12"));
        QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("no"))));
    }

    // A file that cannot be read or written: the file stays as it was, the defaults are read, and
    // each kind of failure is told once, however often the program reads and writes.
    void failuresAreToldOnce_data()
    {
        // told lists the expected messages in order, each as a prefix. The handler puts "read: "
        // or "write: " before the reason, so a row holding a bare prefix accepts any reason.
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArrayList>("told");
        QTest::newRow("folder in place of the file")
            << QByteArray("folder")
            << QByteArrayList{"read: a folder, not a regular file",
                              "write: a folder, not a regular file"};
        QTest::newRow("FIFO in place of the file")
            << QByteArray("fifo")
            << QByteArrayList{"read: a named pipe, not a regular file",
                              "write: a named pipe, not a regular file"};
        // The file below is exactly 2097152 bytes, twice the 1 MB cap, so reading refuses it and
        // the write, which would have to take it in, fails too.
        QTest::newRow("larger than a settings file may be")
            << QByteArray("huge")
            << QByteArrayList{"read: 2097152 bytes, more than a settings file may have (1 MB)",
                              "write: 2097152 bytes"};
        // A missing folder, /proc and a read-only folder all read as a missing file with defaults,
        // so only writing fails and is told.
        QTest::newRow("folder that does not exist")
            << QByteArray("no folder") << QByteArrayList{"write: "};
        QTest::newRow("folder nobody may write (/proc)")
            << QByteArray("/proc") << QByteArrayList{"write: "};
        QTest::newRow("read-only folder")
            << QByteArray("read-only folder") << QByteArrayList{"write: "};
        // A file that exists but cannot be opened makes both reading and writing fail.
        QTest::newRow("unreadable file")
            << QByteArray("unreadable") << QByteArrayList{"read: ", "write: "};
    }
    void failuresAreToldOnce()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArrayList, told);
        // file starts as the usual path, and only the cases that need another location replace it.
        QString file = path();
        const QString folder = dir_.filePath(QStringLiteral("locked"));
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(file));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (kind == "huge") {
            // The header and key line take 22 bytes, and the x run adds 2097152 − 23, so with the
            // final line end the file is exactly 2 × 1024 × 1024 bytes.
            put("[PACKET]\nMYCALL=MINE\n;" + QByteArray(2 * 1024 * 1024 - 23, 'x') + '\n');
        } else if (kind == "no folder") {
            file = dir_.filePath(QStringLiteral("no/such/dir/DORIVIDE.INI"));
        } else if (kind == "/proc") {
            file = QStringLiteral("/proc/DORIVIDE.INI");
        } else if (kind == "read-only folder") {
            // The owner keeps read and execute permission on the folder but loses write, so no new
            // file can be created beside the settings file.
            QVERIFY(QDir().mkpath(folder));
            file = folder + QStringLiteral("/DORIVIDE.INI");
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            // The probe shows whether permission bits are enforced for this user. Write permission
            // is given back before skipping so the temporary folder can still be removed.
            if (QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly)) {
                QFile::remove(folder + QStringLiteral("/probe"));
                QFile::setPermissions(folder,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this user may write to a read-only folder (root)");
            }
        } else {
            put("[PACKET]\nMYCALL=MINE\n");
            // An empty permission set removes all access. The probe that follows catches users who
            // bypass permissions, and access is restored before skipping.
            QFile::setPermissions(file, QFileDevice::Permissions());
            if (QFile(file).open(QIODevice::ReadOnly)) {
                QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
                QSKIP("this user may read an unreadable file (root)");
            }
        }
        IniFile ini(file);
        QByteArrayList problems;
        int handlers = 0;
        // Three rounds of one read and two writes give the object nine chances to fail, yet each
        // row expects at most one message of each kind.
        for (int round = 0; round < 3; ++round) {
            QCOMPARE(ini.read(keys::MyCall), QByteArray("XQ7VUX-12"));
            ini.writeString("PACKET", "MYCALL", "NEW" + QByteArray::number(round));
            ini.writeString("WINDOW", "ACTIVE", QByteArray::number(round));
            if (round == 1) { // failures from before the handler are told to it
                ++handlers;
                // The handler is set once, in the middle round. Failures from round 0 must be
                // handed to it when it is set, and rounds 1 and 2 must add nothing new.
                ini.setProblemHandler([&problems](const Settings::Problem &problem) {
                    problems << (problem.kind == Settings::Problem::Read ? "read: " : "write: ") +
                                    problem.reason;
                    QVERIFY(!problem.file.isEmpty());
                });
            }
        }
        QCOMPARE(handlers, 1);
        QCOMPARE(problems.size(), told.size());
        for (qsizetype i = 0; i < told.size(); ++i) {
            // Matching only the start lets a row fix the kind and the beginning of the reason
            // without spelling out the whole system message.
            QVERIFY2(problems[i].startsWith(told[i]), problems[i].constData());
            // "write: " is 7 bytes and "read: " 6, so a longer message must carry some reason text
            // after its prefix.
            QVERIFY2(problems[i].size() > 7, "the reason is given");
        }
        // The folder that stood in place of the file must still be a folder: a failed write must
        // not remove or replace it.
        if (kind == "folder")
            QVERIFY(QFileInfo(file).isDir());
        // Read access is given back first so get() can open the file. The unchanged content shows
        // that none of the six writes reached it.
        if (kind == "unreadable") {
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
            QCOMPARE(get(), QByteArray("[PACKET]\nMYCALL=MINE\n"));
        }
        // Write permission is restored so QTemporaryDir can delete the folder and its contents.
        if (kind == "read-only folder")
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A failed write must not leave behind any file named like the settings file plus a
        // suffix.
        QVERIFY(QDir(dir_.path()).entryList({QStringLiteral("*.INI.*")}, QDir::Files).isEmpty());
    }

    // Each edit becomes a "watched" row, where the object watches the folder, and usually a "stat
    // per read" row, where it has no watch and must notice changes by looking at the file at each
    // read.
    void handEditIsSeenAtTheNextRead_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("watch");
        QTest::addColumn<QByteArray>("expected"); // MYCALL after the edit
        // Edits from ONE to TWO22 change the length, so a look at the file can catch them in both
        // modes. The same-size edit to TWO has its times put back, so only the watch can catch it,
        // and that edit has no stat-per-read row.
        const struct {
            const char *edit;
            const char *expected;
            bool withoutWatch; // also when the file is looked at at every read
        } edits[] = {
            {"in place", "TWO22", true},
            {"in place, same size and stamp", "TWO", false},
            {"rename over it", "TWO22", true},
            {"deleted", "XQ7VUX-12", true},
            {"created after start", "TWO22", true},
            {"a file beside it changes", "ONE", true},
            {"folder renamed, another in its place", "TWO22", true},
            {"folder renamed", "XQ7VUX-12", true},
            {"through a link, target edited", "TWO22", true},
            {"a second name, edited under it", "TWO22", true},
        };
        for (const auto &e : edits) {
            QTest::addRow("%s, watched", e.edit) << e.edit << true << QByteArray(e.expected);
            if (e.withoutWatch)
                QTest::addRow("%s, stat per read", e.edit)
                    << e.edit << false << QByteArray(e.expected);
        }
    }
    void handEditIsSeenAtTheNextRead()
    {
        QFETCH(QString, edit);
        QFETCH(bool, watch);
        QFETCH(QByteArray, expected);
        // start holds the settings file and elsewhere holds link targets, so edits through a link
        // happen outside the watched folder. Both folders are emptied first because all rows share
        // dir_.
        const QString folder = dir_.filePath(QStringLiteral("start"));
        const QString elsewhere = dir_.filePath(QStringLiteral("elsewhere"));
        QDir(folder).removeRecursively();
        QDir(elsewhere).removeRecursively();
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(elsewhere));
        const QString file = folder + QStringLiteral("/DORIVIDE.INI");
        const QString target = elsewhere + QStringLiteral("/target.ini");
        const auto write = [](const QString &to, const QByteArray &content) {
            QFile f(to);
            QVERIFY(f.open(QIODevice::ReadWrite)); // in place: the same file, cut to size
            QVERIFY(f.resize(0));
            QCOMPARE(f.write(content), content.size());
        };
        const QByteArray one = "[PACKET]\nMYCALL=ONE\n";
        const QByteArray two = "[PACKET]\nMYCALL=TWO22\n";
        // The two linked setups are a symbolic link at file pointing to target, and a hard link
        // where file and target are two names of one file. In both, the later edit is made through
        // target.
        if (edit == "through a link, target edited") {
            write(target, one);
            QVERIFY(QFile::link(target, file));
        } else if (edit == "a second name, edited under it") {
            write(target, one);
            QCOMPARE(
                ::link(QFile::encodeName(target).constData(), QFile::encodeName(file).constData()),
                0);
        } else if (edit != "created after start") {
            // The "created after start" row writes no file here, so the first read must give the
            // default.
            write(file, one);
        }

        // The watch mode is only a request; watchesFolder() below reports whether a folder watch
        // is actually in use.
        IniFile ini(file, watch ? FileWatch::WatchFolder : FileWatch::NoWatch);
        const QByteArray before = edit == "created after start" ? "XQ7VUX-12" : "ONE";
        QCOMPARE(ini.read(keys::MyCall), before);
        const bool linked = edit.startsWith(QStringLiteral("through")) ||
                            edit.startsWith(QStringLiteral("a second name"));
        // With either link, edits through target happen outside start, where a watch on start
        // would see nothing. The test therefore requires no folder watch for linked files, even
        // when one was asked for.
        QCOMPARE(ini.watchesFolder(), watch && !linked);
        // loads() counts how often the file was taken in. Comparing against this count shows
        // whether the next read reloaded or answered from memory.
        const int loads = ini.loads();

        if (edit == "in place" || edit == "created after start") {
            write(file, two);
        } else if (edit == "in place, same size and stamp") {
            // Size and times are recorded before the write and the times are put back afterwards.
            // The file then matches its earlier stat in size and modification time, and only the
            // watch reveals the change.
            struct stat st {
            };
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
            write(file, "[PACKET]\nMYCALL=TWO\n");
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
        } else if (edit == "rename over it") {
            // The rename gives the name to a new file and drops the old one, which a watcher sees
            // differently from a write to the same file.
            write(file + QStringLiteral(".new"), two);
            QCOMPARE(::rename(QFile::encodeName(file + QStringLiteral(".new")).constData(),
                              QFile::encodeName(file).constData()),
                     0);
        } else if (edit == "deleted") {
            QVERIFY(QFile::remove(file));
        } else if (edit == "a file beside it changes") {
            // Neither file is the settings file, even the one whose name begins with it. The
            // answer must stay ONE, and loads() must not grow.
            write(folder + QStringLiteral("/DORIVIDE.INI.bak"), two);
            write(folder + QStringLiteral("/notes.txt"), two);
        } else if (edit.startsWith(QStringLiteral("folder renamed"))) {
            // Renaming start leaves nothing at the old path. In the "another" case, a new start
            // folder holding TWO22 then takes its place.
            QVERIFY(QDir().rename(folder, dir_.filePath(QStringLiteral("moved"))));
            if (edit.contains(QStringLiteral("another"))) {
                QVERIFY(QDir().mkpath(folder));
                write(file, two);
            }
        } else if (linked) {
            write(target, two);
        }

        QCOMPARE(ini.read(keys::MyCall), expected);
        // A reload must happen exactly when the answer changed, so an unrelated change in the
        // folder costs no reload.
        QCOMPARE(ini.loads() > loads, expected != before);
        // Nothing changed since: the file is not taken again.
        const int after = ini.loads();
        // Nothing has changed since the last read, so this read must be served without taking the
        // file again.
        QCOMPARE(ini.read(keys::MyCall), expected);
        QCOMPARE(ini.loads(), after);
        // moved is removed so the next row can rename start again.
        QDir(dir_.filePath(QStringLiteral("moved"))).removeRecursively();
    }

    // A path relative to the working folder names another file once that folder changes.
    void relativePathFollowsTheWorkingFolder()
    {
        // The working folder is restored before any comparison, so a failing compare cannot leave
        // the process inside a folder that QTemporaryDir later deletes.
        const QString before = QDir::currentPath();
        const QString a = dir_.filePath(QStringLiteral("a"));
        const QString b = dir_.filePath(QStringLiteral("b"));
        QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
        for (const auto &[folder, call] : {std::pair{a, "ONE"}, std::pair{b, "TWO22"}}) {
            QFile f(folder + QStringLiteral("/DORIVIDE.INI"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("[PACKET]\nMYCALL=") + call + '\n');
        }
        QVERIFY(QDir::setCurrent(a));
        // The relative name is kept as given and resolved at each read, so after the working
        // folder changes, the next read finds b's file with TWO22.
        IniFile ini(QStringLiteral("DORIVIDE.INI"));
        const QByteArray first = ini.read(keys::MyCall);
        QVERIFY(QDir::setCurrent(b));
        const QByteArray second = ini.read(keys::MyCall);
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(first, QByteArray("ONE"));
        QCOMPARE(second, QByteArray("TWO22"));
        // A relative path gets no folder watch, because the folder it names changes along with the
        // working folder.
        QVERIFY(!ini.watchesFolder());
    }

    // More events than the folder's queue holds: the change to the file is among the lost ones.
    void editAmongLostEventsIsSeen()
    {
        // The kernel's limit on queued inotify events is read from procfs; 0 stands for a limit
        // that cannot be read.
        QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
        const int queued = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 0;
        // Without a known limit the queue cannot be filled on purpose, and a very large limit
        // would need over a million writes.
        if (queued <= 0 || queued > 1'000'000)
            QSKIP("the folder's event queue cannot be filled here");
        put("[PACKET]\nMYCALL=ONE\n");
        IniFile ini(path());
        QCOMPARE(ini.read(keys::MyCall), QByteArray("ONE"));
        QVERIFY(ini.watchesFolder());
        // Two files written in turn: events of one file in a row would be told as one.
        QFile a(dir_.filePath(QStringLiteral("a.txt")));
        QFile b(dir_.filePath(QStringLiteral("b.txt")));
        // Unbuffered writes reach the files one by one, so each write produces its own modify
        // event.
        QVERIFY(a.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                b.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // The loop runs queued/2 + 2 times with two writes per round, queuing more events than the
        // limit allows. For example, a limit of 16384 gives 8194 rounds and 16388 events.
        for (int i = 0; i <= queued / 2 + 1; ++i) {
            QCOMPARE(a.write("x", 1), 1);
            QCOMPARE(b.write("x", 1), 1);
        }
        // The settings file is rewritten with content of the same size, and its times are put
        // back. A look at size and time sees nothing, so TWO can only be read if the lost events
        // make the object check the file again.
        struct stat st {
        };
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &st), 0);
        put("[PACKET]\nMYCALL=TWO\n");
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path()).constData(), times, 0), 0);
        QCOMPARE(ini.read(keys::MyCall), QByteArray("TWO"));
        // The overflow must not make the object give up its folder watch.
        QVERIFY(ini.watchesFolder());
        a.close();
        b.close();
        QFile::remove(a.fileName());
        QFile::remove(b.fileName());
    }

    // The rule skips leading blanks, takes an optional sign and the digits after it, and ignores
    // the rest. No digits gives 0, and values beyond the int range clamp.
    void atoiRule_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("blanks and sign") << QByteArray("  -42x") << -42;
        QTest::newRow("no digits") << QByteArray("abc") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
        // The decimal point ends the digits, so 14025.9 reads as 14025.
        QTest::newRow("fraction dropped") << QByteArray("14025.9") << 14025;
        QTest::newRow("too small") << QByteArray("-99999999999") << -2147483647 - 1;
    }
    void atoiRule()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        QCOMPARE(atoiPrefix(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
