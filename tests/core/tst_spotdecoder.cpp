// The spot decoder's road: re-announcement on every radio port, the list's verdict, speech, and
// the settings read at start-up or at each spot.
#include "fakes.h"
#include "inifile.h"
#include "spotdecoder.h"
#include "spots.h"
#include "spotspeech.h"
#include "spotstore.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <memory>

namespace {

// A standard spot line. Tests cut it at 39, where the comment column starts, and at 70, where the
// time starts, to swap in other comments and times.
const QByteArray line =
    "DX de G0AAA:     14025.0  XX1XX        test                           1250Z";

// Passes every spot to a real store, so repeats are judged as the DX list judges them.
struct StoreList : SpotList {
    // The store sits behind a pointer that tests reach as rig.list.store, so they can count and
    // read what the store kept.
    std::unique_ptr<SpotStore> store = std::make_unique<SpotStore>();
    // This counts every call, whether or not the store accepts the spot. Tests can then tell a
    // spot offered and refused as a repeat from one never offered at all.
    int offered = 0;
    // Listed spots go to addListed and all others to add. The store's verdict is returned
    // unchanged, so repeats are judged by the real store rather than by this fake.
    bool addSpot(const SpotRecord &spot, SpotSource source) override
    {
        // The count goes up before the store decides, so refused repeats are counted too.
        ++offered;
        return source == SpotSource::Listed ? store->addListed(spot) : store->add(spot);
    }
};

// This list is filled by recordTrace while a test has it installed, and is cleared by that test
// before use.
QStringList traced;
void recordTrace(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Only messages of the "dz.trace" category are kept. Every other message is dropped, not
    // passed on to the previous handler.
    if (qstrcmp(context.category, "dz.trace") == 0)
        traced << message;
}

// Members are built in declaration order. dir must come before settings, which takes its file path
// from dir. decoder comes last because it takes pointers to all the fakes and a lambda that
// captures this.
struct DecoderRig {
    // A fresh temporary directory gives each rig its own settings file, removed together with the
    // rig.
    QTemporaryDir dir;
    IniFile settings{dir.filePath(QStringLiteral("DORIVIDE.INI"))};
    FakeClock clock;
    StoreList list;
    RecordingSpeaker speaker;
    RecordingAnnouncer announcer;
    FixedRadioPorts ports;
    std::function<bool(const SpotRecord &)> wanted; // empty: every spot
    // The lambda reads wanted at each call rather than copying it. A test may therefore set wanted
    // after the rig is built, and an empty wanted lets every spot through.
    SpotDecoder decoder{{&clock, &settings, &list, &speaker, &announcer, &ports,
                         [this](const SpotRecord &s) { return !wanted || wanted(s); }}};
};

} // namespace

class TestSpotDecoder : public QObject
{
    Q_OBJECT

private slots:
    // Speech is a leading NEWDX.WAV followed by one file per character of the call. The '/' plays
    // as stroke.wav, so XQ7VUX/P gives 1 + 6 + 1 + 1 = 9 files.
    void speaksTheCallFileByFile()
    {
        QCOMPARE(spotspeech::files("XQ7VUX/P"),
                 (QByteArrayList{"NEWDX.WAV", "X.wav", "Q.wav", "7.wav", "V.wav", "U.wav", "X.wav",
                                 "stroke.wav", "P.wav"}));
    }

    // Redirect is never written here, so nothing is announced. The same line twice is offered
    // twice but stored and spoken once.
    void newSpotIsStoredAndSpoken()
    {
        DecoderRig rig;
        rig.decoder.setUp();
        rig.decoder.decodeSpotLine(line);
        rig.decoder.decodeSpotLine(line);
        QCOMPARE(rig.list.offered, 2);
        QCOMPARE(rig.list.store->count(), 1);
        QCOMPARE(rig.speaker.played, QList<QByteArrayList>{spotspeech::files("XX1XX")});
        QVERIFY(rig.announcer.sent.isEmpty());
    }

    // Only the value "1" turns speech on. "2" and "0" both leave the spot silent, though it is
    // still stored.
    void speechOnlyWhenExactlyOne_data()
    {
        QTest::addColumn<QByteArray>("speech");
        QTest::addColumn<int>("spoken");
        QTest::newRow("1") << QByteArray("1") << 1;
        QTest::newRow("2") << QByteArray("2") << 0;
        QTest::newRow("0") << QByteArray("0") << 0;
    }
    void speechOnlyWhenExactlyOne()
    {
        QFETCH(QByteArray, speech);
        DecoderRig rig;
        rig.decoder.setUp();
        // Read at each spot: a change takes effect without a restart.
        rig.settings.write(keys::Speech, speech);
        rig.decoder.decodeSpotLine(line);
        QCOMPARE(rig.list.store->count(), 1);
        QTEST(int(rig.speaker.played.size()), "spoken");
    }

    // The frequency "abc" yields no record. Even with re-announcement on two ports, nothing
    // reaches the list, the announcer or the speaker.
    void noSpotNoEffect()
    {
        DecoderRig rig;
        rig.settings.write(keys::Redirect, "1");
        rig.ports.count = 2;
        rig.decoder.setUp();
        rig.decoder.decodeSpotLine("DX de G0AAA:     abc      XX1XX");
        QCOMPARE(rig.list.offered, 0);
        QVERIFY(rig.announcer.sent.isEmpty());
        QVERIFY(rig.speaker.played.isEmpty());
    }

    // The via setting is split on commas and blanks, and empty pieces are dropped. For example, "
    // ,A1,,B2  C3," gives A1, B2 and C3, and an empty setting gives no digipeaters.
    void reannouncedOnEveryPort_data()
    {
        QTest::addColumn<QByteArray>("via");
        QTest::addColumn<QByteArrayList>("digipeaters");
        QTest::newRow("direct") << QByteArray() << QByteArrayList{};
        QTest::newRow("two digipeaters")
            << QByteArray("RELAY, WIDE2-2") << QByteArrayList{"RELAY", "WIDE2-2"};
        QTest::newRow("commas and blanks")
            << QByteArray(" ,A1,,B2  C3,") << QByteArrayList{"A1", "B2", "C3"};
    }
    // With two ports, the same text and digipeaters go out on port 0 and port 1, in that order.
    void reannouncedOnEveryPort()
    {
        QFETCH(QByteArray, via);
        QFETCH(QByteArrayList, digipeaters);
        DecoderRig rig;
        rig.settings.write(keys::Redirect, "1");
        rig.settings.write(keys::AnnounceVia, via);
        rig.ports.count = 2;
        rig.decoder.setUp();
        rig.decoder.decodeSpotLine(line);
        // The rebuilt line moves the frequency one column right and closes the call's padding by
        // one. It pads the comment "test" to 30 columns (4 + 26 blanks), then adds one blank, the
        // time and a CR.
        const QByteArray text =
            "DX de G0AAA:      14025.0 XX1XX        test" + QByteArray(26, ' ') + " 1250Z\r";
        QCOMPARE(rig.announcer.sent,
                 (QList<Announcement>{{0, digipeaters, text}, {1, digipeaters, text}}));
    }

    // A spot the session does not want (the operator speaks only the shown ones) is stored but
    // neither spoken nor re-announced.
    void unwantedSpotIsOnlyStored_data()
    {
        QTest::addColumn<bool>("wanted");
        QTest::newRow("wanted") << true;
        QTest::newRow("not wanted") << false;
    }
    // The wanted check sees the spot's DX call exactly once. Storing does not depend on its
    // answer, but speech and both port announcements do.
    void unwantedSpotIsOnlyStored()
    {
        QFETCH(bool, wanted);
        DecoderRig rig;
        QByteArrayList asked;
        rig.wanted = [&](const SpotRecord &s) {
            asked << fieldText(s.dxCall).toByteArray();
            return wanted;
        };
        rig.settings.write(keys::Redirect, "1");
        rig.ports.count = 2;
        rig.decoder.setUp();
        rig.decoder.decodeSpotLine(line);
        QCOMPARE(asked, QByteArrayList{"XX1XX"});
        QCOMPARE(rig.list.store->count(), 1);
        QCOMPARE(rig.speaker.played.size(), wanted ? 1 : 0);
        QCOMPARE(rig.announcer.sent.size(), wanted ? 2 : 0);
    }

    // Re-announcement does not follow the store's verdict: a repeat goes out again on the single
    // port. Speech does follow it and plays once.
    void repeatIsReannouncedButStoredOnce()
    {
        DecoderRig rig;
        rig.settings.write(keys::Redirect, "1");
        rig.ports.count = 1;
        rig.decoder.setUp();
        rig.decoder.decodeSpotLine(line);
        rig.decoder.decodeSpotLine(line);
        QCOMPARE(rig.announcer.sent.size(), 2);
        QCOMPARE(rig.list.store->count(), 1);
        QCOMPARE(rig.speaker.played.size(), 1);
    }

    // Redirect is written after setUp and has no effect, unlike the speech setting, which is read
    // at each spot.
    void redirectIsReadOnceAtStartUp()
    {
        DecoderRig rig;
        rig.ports.count = 1;
        rig.decoder.setUp();
        rig.settings.write(keys::Redirect, "1");
        rig.decoder.decodeSpotLine(line);
        QVERIFY(rig.announcer.sent.isEmpty());
    }

    void traceShowsEverySpot()
    {
        DecoderRig rig;
        rig.decoder.setUp();
        QLoggingCategory::setFilterRules(QStringLiteral("dz.trace.debug=true"));
        traced.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordTrace);
        // Swapping the time for 0905Z shows up as 09:05 in the trace.
        rig.decoder.decodeSpotLine(line.left(70) + "0905Z");
        rig.decoder.decodeSpotLine(line.left(70) + "0905Z");
        // The handler and filter rules are restored before QCOMPARE, which returns on failure and
        // would otherwise leave recordTrace installed.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("dz.trace.debug=false"));
        QCOMPARE(traced, (QStringList{"spot new XX1XX 14025.0 G0AAA 09:05",
                                      "spot repeat XX1XX 14025.0 G0AAA 09:05"}));
    }

    // The node's answer to SH/DX fills the list: stored once, silently, never re-announced, and
    // not again when the node announced the same spot before.
    void listedSpotsAreStoredSilently()
    {
        DecoderRig rig;
        rig.settings.write(keys::Redirect, "1");
        rig.ports.count = 2;
        rig.decoder.setUp();
        // The clock is set at 12:55:17, so the announced 1250Z is placed on the clock's day, the
        // same day as the listing's dates. The listed copy then counts as a repeat.
        rig.clock.t = utcSeconds(2026, 12, 6, 12, 55, 17);
        rig.decoder.decodeSpotLine(line); // XX1XX at 12:50
        const QByteArray listing[] = {
            "  14025.0  XX1XX        6-Dec-2026 1250Z  test                        <G0AAA>\r",
            "  14025.0  VU7A         6-Dec-2026 1248Z  CQ CQ                      <DL1ABC>\r",
            "  14025.0  VU7A         6-Dec-2026 1248Z  CQ CQ                      <DL1ABC>\r",
            "G0AAA de GB7TST  6-Dec-2026 1255Z dxspider >"};
        for (const QByteArray &l : listing)
            rig.decoder.decodeListingLine(l);
        // Four offers are one announced spot plus three listing lines. The prompt line is not
        // taken as a listing and is never offered.
        QCOMPARE(rig.list.offered, 4);
        // Two spots remain. The listed copy of the announced spot is refused, and so is the second
        // copy of the other listed spot.
        QCOMPARE(rig.list.store->count(), 2);
        const int vu7a = rig.list.store->newestSlot();
        QCOMPARE(fieldText(rig.list.store->at(vu7a).dxCall), "VU7A");
        QVERIFY(rig.list.store->listed(vu7a));
        // Slot 0 holds the announced spot, which was stored first. Being listed later does not
        // mark it as listed.
        QVERIFY(!rig.list.store->listed(0));
        // A listed spot takes its time from its own date and time, not from the clock.
        QCOMPARE(rig.list.store->at(vu7a).time, utcSeconds(2026, 12, 6, 12, 48));
        QCOMPARE(rig.speaker.played.size(), 1); // the announced spot only
        QCOMPARE(rig.announcer.sent.size(), 2); // the announced spot on both ports
    }

    // The 31-character comment fills columns 39 to 69, so the time still starts at 70. The store
    // keeps all 31 characters, while the announcement keeps only the first 30.
    void commentCutTo30InTheAnnouncement()
    {
        DecoderRig rig;
        rig.settings.write(keys::Redirect, "1");
        rig.ports.count = 1;
        rig.decoder.setUp();
        const QByteArray comment = "0123456789012345678901234567890";
        rig.decoder.decodeSpotLine(line.left(39) + comment + "1250Z");
        QCOMPARE(fieldText(rig.list.store->at(0).comment), comment);
        QCOMPARE(rig.announcer.sent.at(0).text,
                 "DX de G0AAA:      14025.0 XX1XX        " + comment.left(30) + " 1250Z\r");
    }
};

// The test runs without a GUI application. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSpotDecoder)
#include "tst_spotdecoder.moc"
