// Spoken spots without audio: the order of files, missing files skipped, the bound on waiting
// spots, the watchdog for a sound whose end is never reported, and sound lengths from WAV headers.
#include "speechqueue.h"
#include "wavinfo.h"

#include <QHash>
#include <QTest>
#include <QtEndian>

namespace {

struct FakeOutput : SoundOutput {
    QHash<QByteArray, int> lengths; // files that exist, with their length
    QByteArrayList started;
    int stops = 0;
    std::optional<int> lengthMs(const QByteArray &file) override
    {
        if (!lengths.contains(file))
            return std::nullopt;
        return lengths.value(file);
    }
    void start(const QByteArray &file) override { started << file; }
    void stop() override { ++stops; }
};

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A PCM header: 8 kHz, 16 bit, mono (16000 bytes per second), an extra chunk before the data.
QByteArray wavHeader(quint32 dataBytes, quint32 byteRate = 16000, char formatTag = 1)
{
    QByteArray fmt = QByteArray(1, formatTag) + QByteArray("\x00\x01\x00", 3) + le32(8000) +
                     le32(byteRate) + QByteArray("\x02\x00\x10\x00", 4);
    return "RIFF" + le32(36 + dataBytes) + "WAVE" + "fmt " + le32(16) + fmt + "LIST" + le32(3) +
           "abc" + QByteArray(1, '\0') + "data" + le32(dataBytes);
}

} // namespace

class TestSpeechQueue : public QObject
{
    Q_OBJECT

private slots:
    void playsSpotsInOrderSkippingMissingFiles()
    {
        FakeOutput out;
        out.lengths = {{"NEWDX.WAV", 500}, {"A.wav", 300}, {"1.wav", 300}};
        SpeechQueue queue(out);
        queue.enqueue({"NEWDX.WAV", "A.wav", "gone.wav", "1.wav"}, 0);
        queue.enqueue({"NEWDX.WAV", "1.wav"}, 10);
        qint64 t = 0;
        while (queue.playing())
            queue.soundEnded(t += 100);
        QCOMPARE(out.started,
                 (QByteArrayList{"NEWDX.WAV", "A.wav", "1.wav", "NEWDX.WAV", "1.wav"}));
        QCOMPARE(out.stops, 0);
    }

    void oldestWaitingSpotsAreDropped()
    {
        FakeOutput out;
        out.lengths = {{"S0", 1}, {"S1", 1}, {"S2", 1}, {"S3", 1}, {"S4", 1}, {"S5", 1}};
        SpeechQueue queue(out);
        for (int i = 0; i < 6; ++i)
            queue.enqueue({"S" + QByteArray::number(i)}, 0);
        QCOMPARE(queue.waitingSpots(), SpeechQueue::MaxWaitingSpots);
        while (queue.playing())
            queue.soundEnded(0);
        // S0 was playing; of the five behind it only the newest three were kept.
        QCOMPARE(out.started, (QByteArrayList{"S0", "S3", "S4", "S5"}));
    }

    void watchdogGivesUpASilentSound()
    {
        FakeOutput out;
        out.lengths = {{"NEWDX.WAV", 700}, {"X.wav", 400}};
        SpeechQueue queue(out);
        queue.enqueue({"NEWDX.WAV", "X.wav"}, 1000);
        QCOMPARE(queue.deadline(), 1000 + 700 + SpeechQueue::WatchdogMarginMs);
        queue.checkWatchdog(*queue.deadline() - 1);
        QCOMPARE(out.started.size(), 1);
        queue.checkWatchdog(*queue.deadline());
        QCOMPARE(out.stops, 1);
        QCOMPARE(out.started, (QByteArrayList{"NEWDX.WAV", "X.wav"}));
        queue.checkWatchdog(100000);
        QVERIFY(!queue.playing());
        QCOMPARE(queue.deadline(), std::nullopt);
        // A late end report of a sound already given up changes nothing.
        queue.soundEnded(100001);
        QCOMPARE(out.started.size(), 2);
    }

    // The output reports the end of a sound from inside stop(), as QSoundEffect does: the
    // sound given up by the watchdog is followed by exactly one next sound.
    void endReportedFromInsideStop()
    {
        struct ReportingOutput : FakeOutput {
            SpeechQueue *queue = nullptr;
            void stop() override
            {
                FakeOutput::stop();
                queue->soundEnded(0);
            }
        } out;
        out.lengths = {{"A", 10}, {"B", 10}, {"C", 10}};
        SpeechQueue queue(out);
        out.queue = &queue;
        queue.enqueue({"A", "B", "C"}, 0);
        queue.checkWatchdog(*queue.deadline());
        QCOMPARE(out.started, (QByteArrayList{"A", "B"}));
        QVERIFY(queue.playing());
    }

    void wavLength_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<int>("ms");
        const QByteArray h = wavHeader(8000);
        QTest::newRow("half a second") << h << qint64(h.size() + 8000) << 500;
        QTest::newRow("header claims more data than the file holds")
            << h << qint64(h.size() + 4000) << -1;
        QTest::newRow("data size at one byte per second")
            << wavHeader(0xFFFFFFF0, 1) << qint64(h.size() + 100) << -1;
        QTest::newRow("byte rate disagrees with the format")
            << wavHeader(8000, 1) << qint64(h.size() + 8000) << -1;
        QTest::newRow("part of a sample") << wavHeader(7) << qint64(h.size() + 7) << -1;
        QTest::newRow("no sound data") << wavHeader(0) << qint64(h.size()) << -1;
        QTest::newRow("not PCM") << wavHeader(8000, 16000, 3) << qint64(h.size() + 8000) << -1;
        QTest::newRow("not RIFF") << QByteArray("RIFX") + h.mid(4) << qint64(100000) << -1;
        QTest::newRow("header cut inside fmt") << h.left(30) << qint64(30) << -1;
        QTest::newRow("empty") << QByteArray() << qint64(0) << -1;
        QTest::newRow("chunk size beyond the header")
            << QByteArray("RIFF") + le32(4) + "WAVE" + "junk" + le32(0xFFFFFFF0) << qint64(100)
            << -1;
    }
    void wavLength()
    {
        QFETCH(QByteArray, header);
        QFETCH(qint64, fileSize);
        QFETCH(int, ms);
        QCOMPARE(wavinfo::check(header, fileSize).durationMs.value_or(-1), ms);
    }
};

QTEST_GUILESS_MAIN(TestSpeechQueue)
#include "tst_speechqueue.moc"
