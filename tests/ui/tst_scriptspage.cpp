// The Properties sheet's Scripts page: its texts, "(NOTHING)" for no script, whatever the fields
// hold stored, and Browse for either script.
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

    // The Scripts page shows "(NOTHING)" for no script and stores whatever its fields hold.
    void scriptsPage_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent") << QByteArray() << "(NOTHING)";
        QTest::newRow("empty") << QByteArray("") << "(NOTHING)";
        QTest::newRow("blank first") << QByteArray("\" login.scr\"") << "(NOTHING)";
        QTest::newRow("no-script marker") << QByteArray("XQ7VUX") << "(NOTHING)";
        QTest::newRow("a script") << QByteArray("login.scr") << "login.scr";
        QTest::newRow("stored (Nothing)") << QByteArray("(Nothing)") << "(Nothing)";
    }
    void scriptsPage()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, shown);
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
        QCOMPARE(station.settings.read(keys::ScriptConnect), shown.toLatin1());
        QCOMPARE(station.settings.readString("SCRIPT", "SCRIPTDCONNECT", "absent", 260),
                 QByteArray());
    }
};

QTEST_MAIN(TestScriptsPage)
#include "tst_scriptspage.moc"
