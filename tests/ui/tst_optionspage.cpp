// The Properties sheet's Options page: its texts, the switches checked only for 1, the keep-alive
// minutes and their counter, the digipeater path, the colour buttons with their own custom colours
// for the run, and the terminal's new colours and call after OK.
#include "propertiesfixture.h"
#include "terminalwindow.h"

#include <QCheckBox>
#include <QColorDialog>

class TestOptionsPage : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        checkPageTexts(
            OptionsTab,
            {"Speech And UNproto Announce", "Announces Each Received DXSPOT to Others Unproto.",
             "Announce DX", "Announce Via Digi", "KeepAlive",
             "Every n Minutes Kicks The DXCluster, Keeping the Connectio Alive.",
             "Time in Minutes (0 Disables)", "Spell Dx Spots", "Colors", "Header", "Mine"});
    }

    // The keep-alive minutes take digits only; typing is limited only by what the setting holds,
    // the counter steps within 0..100.
    void keepAliveMinutes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("text") << "abc" << 0 << 9 << QByteArray("9");
        QTest::newRow("digits") << "x1y2" << 0 << 12 << QByteArray("12");
        QTest::newRow("over the counter") << "250" << 0 << 250 << QByteArray("250");
        QTest::newRow("top") << "99" << 4 << 100 << QByteArray("100");
    }
    void keepAliveMinutes()
    {
        QFETCH(QString, typed);
        QFETCH(int, steps);
        QFETCH(int, shown);
        QFETCH(QByteArray, stored);
        checkMinuteField(OptionsTab, typed, steps, shown, "CLUSTER", "NODESTIMEOUT", stored);
    }

    // The digipeater path in capitals as typed, cut to what the program reads back.
    void digipeaters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("capitals") << "relay, wide1-1" << QByteArray("RELAY, WIDE1-1");
        QTest::newRow("cut") << QString(120, u'v') << QByteArray(99, 'V');
    }
    void digipeaters()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        checkFieldStores(OptionsTab, "announceVia", typed, "CLUSTER", "ANNOUNCEVIA", stored);
    }

    // The Options page shows a box checked only for the value 1 and stores 1 or 0.
    void optionsSwitches_data()
    {
        QTest::addColumn<QByteArray>("speech");
        QTest::addColumn<QByteArray>("redirect");
        QTest::addColumn<bool>("spellShown");
        QTest::addColumn<bool>("announceShown");
        QTest::newRow("absent") << QByteArray() << QByteArray() << true << false;
        QTest::newRow("both 1") << QByteArray("1") << QByteArray("1") << true << true;
        QTest::newRow("both 2") << QByteArray("2") << QByteArray("2") << false << false;
        QTest::newRow("both 0") << QByteArray("0") << QByteArray("0") << false << false;
    }
    void optionsSwitches()
    {
        QFETCH(QByteArray, speech);
        QFETCH(QByteArray, redirect);
        QFETCH(bool, spellShown);
        QFETCH(bool, announceShown);
        QByteArray content = "[CLUSTER]\n";
        if (!speech.isNull())
            content += "SPEECH=" + speech + "\nREDIRECT=" + redirect + "\n";
        Station station(content);
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, OptionsTab);
            QCOMPARE(child<QCheckBox>(*page, "spellDxSpots")->isChecked(), spellShown);
            QCOMPARE(child<QCheckBox>(*page, "announceDx")->isChecked(), announceShown);
            QCOMPARE(counterText(*page, "keepAliveMinutes")->text(), QStringLiteral("9"));
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.readString("CLUSTER", "SPEECH", "", 15),
                 QByteArray(spellShown ? "1" : "0"));
        QCOMPARE(station.settings.readString("CLUSTER", "REDIRECT", "", 15),
                 QByteArray(announceShown ? "1" : "0"));
        QCOMPARE(station.settings.readString("PACKET", "MYCALLCOLOR", "", 15), QByteArray("255"));
        QCOMPARE(station.settings.readString("PACKET", "HEADERCOLOR", "", 15),
                 QByteArray("16711680"));
    }

    // Each colour button keeps its own custom colours for the run: a grey ramp at first, then
    // whatever the operator changed, even in a chooser that was cancelled.
    void colourButtonsKeepTheirOwnTables()
    {
        Station station;
        const auto chooseWith = [&](const char *button, std::function<void(QColorDialog &)> act) {
            station.properties([&](PropertiesSheet &sheet) {
                QWidget *options = showTab(sheet, OptionsTab);
                whenShown<QColorDialog>(act);
                child<QPushButton>(*options, button)->click();
                press(sheet, QDialogButtonBox::Cancel);
            });
        };
        const auto ramp = [](int k) {
            return k == 0 ? QColor(1, 1, 1) : QColor(k * 16, k * 16, k * 16);
        };
        chooseWith("headerColour", [&](QColorDialog &chooser) {
            QCOMPARE(chooser.currentColor(), QColor(Qt::blue));
            for (int k = 0; k < 16; ++k)
                QCOMPARE(QColorDialog::customColor(k), ramp(k));
            QColorDialog::setCustomColor(3, Qt::yellow);
            chooser.reject();
        });
        chooseWith("mineColour", [&](QColorDialog &chooser) {
            QCOMPARE(QColorDialog::customColor(3), ramp(3));
            chooser.reject();
        });
        chooseWith("headerColour", [&](QColorDialog &chooser) {
            QCOMPARE(QColorDialog::customColor(3), QColor(Qt::yellow));
            QCOMPARE(QColorDialog::customColor(4), ramp(4));
            chooser.reject();
        });
        QVERIFY(!station.file());
    }

    // After OK the terminal draws the next lines with the new colours and highlights the new call;
    // what it already showed keeps its colours.
    void terminalTakesNewColoursAndCall()
    {
        Station station;
        TextPane &pane = station.desk->terminal()->text();
        pane.appendText("PK:Fm G0ABC to CQ\n");
        pane.flush();
        QCOMPARE(colourOfBlock(pane, 0), QColor(Qt::blue));
        station.properties([&](PropertiesSheet &sheet) {
            type(child<QLineEdit>(*showTab(sheet, RadioTab), "myCall"), QStringLiteral("G0ABC-2"));
            QWidget *options = showTab(sheet, OptionsTab);
            whenShown<QColorDialog>([](QColorDialog &chooser) {
                chooser.setCurrentColor(QColor(0, 128, 0));
                chooser.accept();
            });
            child<QPushButton>(*options, "headerColour")->click();
            whenShown<QColorDialog>([](QColorDialog &chooser) {
                QCOMPARE(chooser.currentColor(), QColor(Qt::red)); // MYCALLCOLOR 255
                chooser.setCurrentColor(QColor(200, 0, 200));
                chooser.accept();
            });
            child<QPushButton>(*options, "mineColour")->click();
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::HeaderColor), QByteArray("32768"));
        QCOMPARE(station.settings.read(keys::MyCallColor), QByteArray("13107400"));
        pane.appendText("PK:Fm XQ7VUX to CQ\nPK:Fm G0ABC to CQ\n");
        pane.flush();
        QCOMPARE(colourOfBlock(pane, 0), QColor(Qt::blue));
        QCOMPARE(colourOfBlock(pane, 1), QColor(0, 128, 0));
        QCOMPARE(colourOfBlock(pane, 2), QColor(200, 0, 200));
    }
};

QTEST_MAIN(TestOptionsPage)
#include "tst_optionspage.moc"
