// The Properties sheet's Scripts page: its texts, "(NOTHING)" for no script, a field left alone
// keeping the file's value, what the operator changed stored, and Browse for either script.
#include "propertiesfixture.h"

class TestScriptsPage : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        checkPageTexts(ScriptsTab,
                       {"Connect File",
                        "When you Wish to Connect To A Far Cluster Sends The Appropriate Commands.",
                        "Browse", "Disconnect File",
                        "Before Disconnect sends this file Commands (KM..)", "Browse"});
    }

    void browse_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("connect script, chosen")
            << QByteArray("browseConnectScript") << QByteArray("connectScript") << "Script Start"
            << 1 << QByteArray("SCRIPTCONNECT");
        QTest::newRow("disconnect script, cancelled")
            << QByteArray("browseDisconnectScript") << QByteArray("disconnectScript")
            << "Script End" << 0 << QByteArray("SCRIPTDCONNECT");
        QTest::newRow("path too long")
            << QByteArray("browseConnectScript") << QByteArray("connectScript") << "Script Start"
            << 2 << QByteArray("SCRIPTCONNECT");
    }
    void browse()
    {
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, field);
        QFETCH(QString, title);
        QFETCH(int, choice);
        QFETCH(QByteArray, key);
        checkBrowse(ScriptsTab, button.constData(), field.constData(), title, choice, "SCRIPT",
                    key);
    }

    // The Scripts page shows "(NOTHING)" for no script; a field the operator left alone keeps the
    // file's value (stored back, "(NOTHING)" would name a file the controller tries to run at
    // every link-up), and a field the operator changed stores whatever it holds.
    void scriptsPage_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("absent") << QByteArray() << "(NOTHING)" << QByteArray("XQ7VUX");
        QTest::newRow("empty") << QByteArray("") << "(NOTHING)" << QByteArray("");
        QTest::newRow("blank first")
            << QByteArray("\" login.scr\"") << "(NOTHING)" << QByteArray(" login.scr");
        QTest::newRow("no-script marker")
            << QByteArray("XQ7VUX") << "(NOTHING)" << QByteArray("XQ7VUX");
        QTest::newRow("a script") << QByteArray("login.scr") << "login.scr"
                                  << QByteArray("login.scr");
        QTest::newRow("stored (Nothing)")
            << QByteArray("(Nothing)") << "(Nothing)" << QByteArray("(Nothing)");
    }
    void scriptsPage()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, shown);
        QFETCH(QByteArray, kept);
        QByteArray content = "[SCRIPT]\n";
        if (!value.isNull())
            content += "SCRIPTCONNECT=" + value + "\nSCRIPTDCONNECT=" + value + "\n";
        Station station(content);
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, ScriptsTab);
            QCOMPARE(child<QLineEdit>(*page, "connectScript")->text(), shown);
            QCOMPARE(child<QLineEdit>(*page, "disconnectScript")->text(), shown);
            child<QLineEdit>(*page, "disconnectScript")->clear();
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::ScriptConnect), kept);
        QCOMPARE(station.settings.readString("SCRIPT", "SCRIPTDCONNECT", "absent", 260),
                 QByteArray());
        QVERIFY(!station.file().value_or(QByteArray()).contains("=(NOTHING)"));
    }

    // Typed over, "(NOTHING)" is the operator's: it is stored.
    void typedNothingIsStored()
    {
        Station station("[SCRIPT]\nSCRIPTCONNECT=login.scr\n");
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, ScriptsTab);
            child<QLineEdit>(*page, "connectScript")->setText(QStringLiteral("(NOTHING)"));
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::ScriptConnect), QByteArray("(NOTHING)"));
    }
};

QTEST_MAIN(TestScriptsPage)
#include "tst_scriptspage.moc"
