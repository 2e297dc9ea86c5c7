// Spoken spots through the real Qt Multimedia on a machine without an audio device: sound files the
// sound layer accepts but never finishes loading, a header that lies about its size, a file far
// too large, a FIFO in place of a file, and the speaker going away while a sound is in flight.
// A guard thread fails the test the moment the event loop stops turning.
#include "fakes.h"
#include "freezeguard.h"
#include "soundeffectspeaker.h"
#include "spotspeech.h"
#include "tracecapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

constexpr int FreezeLimitMs = 5000;
constexpr int Generous = 20000; // ms; waits for the watchdog of real sounds, never measures it

QString fixture(const char *name)
{
    return QFINDTESTDATA(QStringLiteral("fixtures/") + QString::fromLatin1(name));
}

} // namespace

class TestSoundEffectSpeaker : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString previous_;

    void place(const char *fixtureName, const QByteArray &as)
    {
        const QString target = dir_.filePath(QString::fromLatin1(as));
        QFile::remove(target);
        QVERIFY(QFile::copy(fixture(fixtureName), target));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(!fixture("partial-sample.wav").isEmpty());
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    void cleanupTestCase() { QDir::setCurrent(previous_); }
    void init()
    {
        for (const QString &name : QDir(dir_.path()).entryList(QDir::Files | QDir::System))
            QFile::remove(dir_.filePath(name));
    }

    // Every speech file holds part of one sample, which Qt's loader would wait for more of for
    // ever; spots keep arriving. The window keeps working, each bad file is told once, and the
    // good file at the end is spoken.
    void stuckFilesNeitherFreezeNorStopSpeech()
    {
        const QByteArrayList bad{"NEWDX.WAV", "X.wav", "1.wav", "A.wav"};
        for (const QByteArray &name : bad)
            place("partial-sample.wav", name);
        place("silence.wav", "Z.wav");
        FreezeGuard guard(FreezeLimitMs);
        TraceCapture trace;
        RecordingTerminal terminal;
        SoundEffectSpeaker speaker(&terminal);
        for (int spot = 0; spot < 3; ++spot) {
            speaker.play(spotspeech::files("X1A"));
            QTest::qWait(300);
        }
        speaker.play({"Z.wav"});
        QTRY_VERIFY_WITH_TIMEOUT(!speaker.busy(), Generous);
        QCOMPARE(TraceCapture::starting("speak"), QByteArrayList{"speak Z.wav"});
        QCOMPARE(terminal.chunks.size(), bad.size());
        for (const QByteArray &name : bad)
            QVERIFY2(terminal.all().contains("\r\n*** " + name +
                                             " not played: its sound data is "
                                             "not a whole number of samples\r\n"),
                     terminal.all().constData());
    }

    // Files that must not reach the sound layer at all: each is told once on the terminal and
    // skipped, and the next file is spoken at once rather than after the lie's length.
    void refusesFilesItCannotTrust_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("problem");
        QTest::newRow("data size beyond the file at 1 byte/s")
            << QByteArray("lying")
            << QByteArray("its header claims 4294967280 bytes of sound, the file holds 100");
        QTest::newRow("300 MB") << QByteArray("huge")
                                << QByteArray(
                                       "314572800 bytes, more than a sound file may have (1 MB)");
        QTest::newRow("FIFO") << QByteArray("fifo")
                              << QByteArray("a named pipe, not a regular file");
        QTest::newRow("text") << QByteArray("text") << QByteArray("it is no RIFF/WAVE sound file");
    }
    void refusesFilesItCannotTrust()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, problem);
        const QString path = dir_.filePath(QStringLiteral("NEWDX.WAV"));
        if (kind == "lying") {
            place("lying-size.wav", "NEWDX.WAV");
        } else if (kind == "huge") {
            place("silence.wav", "NEWDX.WAV");
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(300 * 1024 * 1024)); // sparse: costs no disk
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("RIFF, but not really\n");
        }
        place("silence.wav", "Z.wav");
        FreezeGuard guard(FreezeLimitMs);
        TraceCapture trace;
        RecordingTerminal terminal;
        SoundEffectSpeaker speaker(&terminal);
        speaker.play({"NEWDX.WAV", "Z.wav"});
        speaker.play({"NEWDX.WAV"});
        QCOMPARE(TraceCapture::starting("speak"), QByteArrayList{"speak Z.wav"});
        QCOMPARE(terminal.chunks.size(), 1);
        QVERIFY2(terminal.all().startsWith("\r\n*** NEWDX.WAV not played: " + problem),
                 terminal.all().constData());
        QTRY_VERIFY_WITH_TIMEOUT(!speaker.busy(), Generous);
        QCOMPARE(TraceCapture::starting("speak"), QByteArrayList{"speak Z.wav"});
    }

    // The program ends while a sound is loading, stuck or playing.
    void goesAwayWhileSpeaking()
    {
        place("partial-sample.wav", "NEWDX.WAV");
        place("silence.wav", "X.wav");
        FreezeGuard guard(FreezeLimitMs);
        for (int wait : {0, 50, 1500}) {
            RecordingTerminal terminal;
            auto speaker = std::make_unique<SoundEffectSpeaker>(&terminal);
            speaker->play({"X.wav", "NEWDX.WAV"});
            speaker->play({"X.wav"});
            QTest::qWait(wait);
            QVERIFY(speaker->busy());
            speaker.reset();
            QTest::qWait(20); // whatever it left queued runs now
        }
    }
};

QTEST_GUILESS_MAIN(TestSoundEffectSpeaker)
#include "tst_soundeffectspeaker.moc"
