// The Properties sheet driven through the desk's command 1000, as the operator uses it: only the
// pages shown store, in tab order; Cancel and the close box store nothing; what OK reloads (the
// beacon at once, the calls only while idle, the terminal's colours and own call, the station and
// with it the DX list's bearings); the Radio page's two modes; the Station page's keys, model lists
// and refused locators; the file choosers; the colour buttons and their tables; fields that take
// only what the settings can hold; and a file's comments and unknown keys through every store.
#include "beacon.h"
#include "commands.h"
#include "counterfield.h"
#include "desk.h"
#include "dxlistwindow.h"
#include "fakes.h"
#include "hamlibdevices.h"
#include "homestation.h"
#include "inifile.h"
#include "mainframe.h"
#include "modal.h"
#include "packagecountries.h"
#include "propertiespage.h"
#include "propertiessheet.h"
#include "radiopage.h"
#include "session.h"
#include "settle.h"
#include "spotorder.h"
#include "spots.h"
#include "stationsettings.h"
#include "terminalwindow.h"
#include "textpane.h"
#include "texts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <QTreeView>

#include <memory>
#include <optional>

namespace {

enum Tab { BeaconTab, RadioTab, ScriptsTab, OptionsTab, StationTab };
constexpr Tab AllTabs[] = {BeaconTab, RadioTab, ScriptsTab, OptionsTab, StationTab};

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

// The settings file as the desk sees it, with every key written recorded in order.
struct RecordingSettings : Settings {
    explicit RecordingSettings(const QString &path) : file(path) {}
    int readInt(QByteArrayView section, QByteArrayView key, int defaultValue) const override
    {
        return file.readInt(section, key, defaultValue);
    }
    QByteArray readString(QByteArrayView section, QByteArrayView key, QByteArrayView defaultValue,
                          int bufferSize) const override
    {
        return file.readString(section, key, defaultValue, bufferSize);
    }
    void writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value) override
    {
        written << key.toByteArray();
        file.writeString(section, key, value);
    }
    IniFile file;
    QByteArrayList written;
};

// A desk with its session and terminal over a settings file in a temporary folder, on a fake
// clock. Without content there is no settings file at all.
struct Station {
    QTemporaryDir dir;
    FakeClock clock;
    QString path = dir.filePath(QStringLiteral("DORIVIDE.INI"));
    RecordingSettings settings{path};
    std::unique_ptr<Desk> desk;

    explicit Station(std::optional<QByteArray> content = std::nullopt)
    {
        if (content) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(*content);
        }
        desk = std::make_unique<Desk>(settings, &clock);
        desk->setUp();
        settle(*desk);
    }
    std::optional<QByteArray> file() const
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    }
    Session &session() { return desk->session(); }
    // Runs the Properties command; act works on the sheet while it shows (Cancel if it leaves the
    // sheet open).
    void properties(std::function<void(PropertiesSheet &)> act)
    {
        whenShown<PropertiesSheet>(std::move(act));
        desk->command(cmd::Properties);
    }
};

template <typename W> W *child(QWidget &parent, const char *name)
{
    auto *w = parent.findChild<W *>(latin1(name));
    if (!w)
        QTest::qFail(name, __FILE__, __LINE__);
    return w;
}

PropertiesPage *showTab(PropertiesSheet &sheet, Tab tab)
{
    sheet.tabs().setCurrentIndex(tab);
    return sheet.pages().at(tab);
}

void press(PropertiesSheet &sheet, QDialogButtonBox::StandardButton which)
{
    sheet.buttons().button(which)->click();
}

// Types into a field the way the operator does: all selected, then key by key through the field's
// validator.
void type(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, char(c.unicode()));
        else // a letter of another alphabet, as a keyboard layout sends it
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QLineEdit *counterText(QWidget &page, const char *name)
{
    return child<CounterField>(page, name)->findChild<QLineEdit *>();
}

QByteArray withValues(QByteArray content, const QList<std::array<const char *, 3>> &values)
{
    for (const auto &[section, key, value] : values)
        content = IniFile::withValue(content, section, key, value);
    return content;
}

// Chooses a model by its number in one of the Station page's model lists.
void chooseModel(QWidget &page, const char *list, int model)
{
    auto *models = child<QComboBox>(page, list);
    const int entry = models->findData(model);
    QVERIFY2(entry >= 0, list);
    models->setCurrentIndex(entry);
}

QColor colourOfBlock(const TextPane &pane, int block)
{
    const QTextBlock b = pane.document()->findBlockByNumber(block);
    return b.begin().fragment().charFormat().foreground().color();
}

// An operator's file: comments, blank lines and keys this program does not know, in every section
// the sheet writes.
const QByteArray OperatorsFile = "; my station\r\n"
                                 "[PACKET]\r\n"
                                 "; the node I use most\r\n"
                                 "TCPIP=0\r\n"
                                 "BEACONEVERY=90\r\n"
                                 "OLDKEY=keep me\r\n"
                                 "\r\n"
                                 "[CLUSTER]\r\n"
                                 "; spoken spots\r\n"
                                 "SPEECH=2\r\n"
                                 "REDIRECT=2\r\n"
                                 "MYOWN=1\r\n"
                                 "[SCRIPT]\r\n"
                                 "; none yet\r\n"
                                 "[OTHER]\r\n"
                                 "X=y\r\n";

} // namespace

class TestProperties : public QObject
{
    Q_OBJECT

private slots:
    // The first toolbar button opens the sheet modally: its caption, the five tabs in order, the
    // first one shown, OK and Cancel, Apply greyed.
    void toolbarOpensTheSheet()
    {
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        MainFrame frame(settings);
        frame.setUp();
        frame.show();
        settle(frame.desk());
        QAction *action = frame.action(cmd::Properties);
        QVERIFY(action->isEnabled());
        auto *button = qobject_cast<QAbstractButton *>(frame.toolBar()->widgetForAction(action));
        QVERIFY(button);
        bool shown = false;
        whenShown<PropertiesSheet>([&](PropertiesSheet &sheet) {
            shown = true;
            QVERIFY(sheet.isModal());
            QCOMPARE(sheet.windowTitle(), QStringLiteral("DUZEZEVEVO"));
            QStringList tabs;
            for (int i = 0; i < sheet.tabs().count(); ++i)
                tabs << sheet.tabs().tabText(i);
            QCOMPARE(tabs, (QStringList{"Beacon", "Radio", "Scripts", "Options", "Station"}));
            QCOMPARE(sheet.tabs().currentIndex(), 0);
            QVERIFY(sheet.pages().at(BeaconTab)->displayed());
            QVERIFY(!sheet.pages().at(RadioTab)->displayed());
            QVERIFY(sheet.buttons().button(QDialogButtonBox::Ok)->isEnabled());
            QVERIFY(sheet.buttons().button(QDialogButtonBox::Cancel)->isEnabled());
            QVERIFY(!sheet.buttons().button(QDialogButtonBox::Apply)->isEnabled());
            press(sheet, QDialogButtonBox::Cancel);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(shown);
        QVERIFY(!QFile::exists(settings.path()));
    }

    // Every group, note, label, button and box of every page, spelled as operators know them.
    void pageTexts_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Beacon") << int(BeaconTab)
                                << QStringList{"BeaconFile",
                                               "The Beacon File Must be in the Current "
                                               "Directory.The file Must be DOSTEXT File.",
                                               "Browse", "Beacon Every",
                                               "Enter The Time Intervals in Minutes. A value of 0 "
                                               "Disables the Beacon."};
        QTest::newRow("Radio") << int(RadioTab)
                               << QStringList{"RadioPort",
                                              "Select The RadioPort for Accessing The DXCLUSTER.",
                                              "Radio Calls",
                                              "MyCall :",
                                              "ClusterCall",
                                              "MyCountry Prefix :",
                                              "If You run a Script File To connect To a Far "
                                              "Cluster. Enter The Call of The first Station.",
                                              "TCP/IP(Winsock)",
                                              "Cluster Address",
                                              "Port"};
        QTest::newRow("Scripts") << int(ScriptsTab)
                                 << QStringList{"Connect File",
                                                "When you Wish to Connect To A Far Cluster Sends "
                                                "The Appropriate Commands.",
                                                "Browse",
                                                "Disconnect File",
                                                "Before Disconnect sends this file Commands (KM..)",
                                                "Browse"};
        QTest::newRow("Options") << int(OptionsTab)
                                 << QStringList{"Speech And UNproto Announce",
                                                "Announces Each Received DXSPOT to Others Unproto.",
                                                "Announce DX",
                                                "Announce Via Digi",
                                                "KeepAlive",
                                                "Every n Minutes Kicks The DXCluster, Keeping the "
                                                "Connectio Alive.",
                                                "Time in Minutes (0 Disables)",
                                                "Spell Dx Spots",
                                                "Colors",
                                                "Header",
                                                "Mine"};
        QTest::newRow("Station") << int(StationTab)
                                 << QStringList{"Location",
                                                "Your Maidenhead locator gives each spot's bearing "
                                                "and distance (empty: none); the country file "
                                                "gives its country, continent and CQ zone (empty: "
                                                "Debian's cty.dat).",
                                                "Locator :",
                                                "Country File :",
                                                "Browse",
                                                "Rig And Rotator",
                                                "Hamlib's NET rigctl and NET rotctl reach them "
                                                "through rigctld and rotctld, shared with your "
                                                "other programs. A port is host:port or a serial "
                                                "device (empty: the model's own).",
                                                "Rig :",
                                                "Rig Port :",
                                                "Rotator :",
                                                "Rotator Port :",
                                                "Log",
                                                "Your ADIF log tells which spots you need (Do I "
                                                "Need This?); empty: no log.",
                                                "Browse"};
    }
    void pageTexts()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, texts);
        Station station;
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, Tab(tab));
            QStringList shown;
            for (QWidget *w : page->findChildren<QWidget *>()) {
                if (auto *group = qobject_cast<QGroupBox *>(w))
                    shown << group->title();
                else if (auto *label = qobject_cast<QLabel *>(w))
                    shown << label->text();
                else if (auto *button = qobject_cast<QAbstractButton *>(w))
                    shown << button->text();
            }
            shown.sort();
            texts.sort();
            QCOMPARE(shown, texts);
        });
    }

    // Only the Beacon page looked at, then OK: the two beacon keys are the file's only change
    // (the interval in whole minutes), the next beacon is due 10 seconds after the OK, and the
    // calls reloaded while idle are those start-up reads (one default per key).
    void beaconPageOnly_data()
    {
        QTest::addColumn<QByteArray>("every");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("90 seconds") << QByteArray("90") << 1 << QByteArray("60");
        QTest::newRow("59 seconds") << QByteArray("59") << 0 << QByteArray("0");
        QTest::newRow("absent") << QByteArray() << 60 << QByteArray("3600");
        QTest::newRow("zero") << QByteArray("0") << 0 << QByteArray("0");
        QTest::newRow("no number") << QByteArray("abc") << 0 << QByteArray("0");
        QTest::newRow("negative") << QByteArray("-600") << 0 << QByteArray("0");
        QTest::newRow("beyond 32 bits")
            << QByteArray("99999999999") << 35791394 << QByteArray("2147483640");
    }
    void beaconPageOnly()
    {
        QFETCH(QByteArray, every);
        QFETCH(int, minutes);
        QFETCH(QByteArray, stored);
        QByteArray before = OperatorsFile;
        if (!every.isNull())
            before = IniFile::withValue(before, "PACKET", "BEACONEVERY", every);
        else
            before.replace("BEACONEVERY=90\r\n", "");
        Station station(before);
        station.clock.t += 1000;
        station.properties([&](PropertiesSheet &sheet) {
            QCOMPARE(child<CounterField>(sheet, "minutes106")->value(), minutes);
            QCOMPARE(child<QLineEdit>(sheet, "beaconFile103")->text(),
                     QStringLiteral("BEACON.TXT"));
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.file(), withValues(before, {{"PACKET", "BEACONEVERY", stored.constData()},
                                                     {"PACKET", "BTEXTFILE", "BEACON.TXT"}}));
        QCOMPARE(station.session().beacon()->nextDue(), station.clock.t + Beacon::FirstDelay);
        const RadioCalls &calls = station.session().radioCalls();
        QCOMPARE(calls.myCall, QByteArray("XQ7VUX-12"));
        QCOMPARE(calls.clusterCall, QByteArray("CLUSTER"));
    }

    // Pages store in tab order, whatever order they were looked at in; pages never shown store
    // nothing.
    void shownPagesStoreInTabOrder()
    {
        Station station;
        station.properties([&](PropertiesSheet &sheet) {
            showTab(sheet, StationTab);
            showTab(sheet, OptionsTab);
            showTab(sheet, BeaconTab);
            station.settings.written.clear();
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(
            station.settings.written,
            (QByteArrayList{"BEACONEVERY", "BTEXTFILE", "SPEECH", "REDIRECT", "NODESTIMEOUT",
                            "MYCALLCOLOR", "HEADERCOLOR", "ANNOUNCEVIA", "LOCATOR", "COUNTRYFILE",
                            "RIGMODEL", "RIGPORT", "ROTMODEL", "ROTPORT", "LOGFILE"}));
    }

    // Cancel, the close box and Escape store nothing, after every page was changed and a colour
    // chosen; the beacon's schedule and the calls stay as they were.
    void closingWithoutOkStoresNothing_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<int>("how");
        for (const bool withFile : {true, false}) {
            const char *file = withFile ? "operator's file" : "no file";
            QTest::addRow("%s, Cancel", file) << withFile << 0;
            QTest::addRow("%s, close box", file) << withFile << 1;
            QTest::addRow("%s, Escape", file) << withFile << 2;
        }
    }
    void closingWithoutOkStoresNothing()
    {
        QFETCH(bool, withFile);
        QFETCH(int, how);
        Station station(withFile ? std::optional(OperatorsFile) : std::nullopt);
        const qint64 due = station.session().beacon()->nextDue();
        station.clock.t += 1000;
        station.properties([&](PropertiesSheet &sheet) {
            type(counterText(*showTab(sheet, BeaconTab), "minutes106"), QStringLiteral("5"));
            type(child<QLineEdit>(*showTab(sheet, RadioTab), "myCall104"), QStringLiteral("g0abc"));
            type(child<QLineEdit>(*showTab(sheet, ScriptsTab), "scriptFile103"),
                 QStringLiteral("x.scr"));
            QWidget *options = showTab(sheet, OptionsTab);
            child<QCheckBox>(*options, "announceDx111")->click();
            whenShown<QColorDialog>([](QColorDialog &chooser) {
                chooser.setCurrentColor(Qt::green);
                chooser.accept();
            });
            child<QPushButton>(*options, "header109")->click();
            QWidget *stationPage = showTab(sheet, StationTab);
            type(child<QLineEdit>(*stationPage, "locator"), QStringLiteral("JO01"));
            chooseModel(*stationPage, "rigModel", 0);
            type(child<QLineEdit>(*stationPage, "logFile"), QStringLiteral("my.adi"));
            if (how == 0)
                press(sheet, QDialogButtonBox::Cancel);
            else if (how == 1)
                sheet.close();
            else
                QTest::keyClick(&sheet, Qt::Key_Escape);
            QVERIFY(!sheet.isVisible());
        });
        QCOMPARE(station.file(), withFile ? std::optional(OperatorsFile) : std::nullopt);
        QCOMPARE(station.session().beacon()->nextDue(), due);
        QCOMPARE(station.session().radioCalls().myCall, QByteArray("XQ7VUX-12"));
        QVERIFY(!station.session().homeStation().home());
        QCOMPARE(station.session().homeStation().settings().rigModel, 2);
    }

    // Every page shown and stored: each comment, blank line and unknown key of the operator's file
    // is still there, in its place.
    void commentsAndUnknownKeysSurvive()
    {
        Station station(OperatorsFile);
        station.properties([&](PropertiesSheet &sheet) {
            for (const Tab tab : AllTabs)
                showTab(sheet, tab);
            press(sheet, QDialogButtonBox::Ok);
        });
        const QByteArray after = *station.file();
        qsizetype from = 0;
        for (const QByteArray &line : OperatorsFile.split('\n')) {
            if (line.contains('=') && !line.contains("KEY") && !line.contains("MYOWN") &&
                !line.startsWith("X="))
                continue; // a key the sheet writes
            const qsizetype at = after.indexOf(line + '\n', from);
            QVERIFY2(at >= 0, line.constData());
            from = at;
        }
        // The Options page checks only for 1: REDIRECT 2 showed unchecked and is stored as 0.
        QCOMPARE(station.settings.read(keys::Redirect), 0);
        QCOMPARE(station.settings.read(keys::Speech), 0);
    }

    // Radio mode with no packet engine: the calls shown are those start-up reads, the TCP fields
    // stay empty and greyed, and OK leaves the node's address and port as they were.
    void radioModeLeavesTheTcpKeys_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("node in the file") << QByteArray("[PACKET]\nTCPADR=dx.example.net\n"
                                                        "TCPPORT=7300\n");
    }
    void radioModeLeavesTheTcpKeys()
    {
        QFETCH(QByteArray, content);
        Station station(content.isEmpty() ? std::nullopt : std::optional(content));
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            auto *ports = child<QComboBox>(*page, "ports109");
            QCOMPARE(ports->count(), 2);
            QCOMPARE(ports->itemText(0), QStringLiteral("No Server Connection !"));
            QCOMPARE(ports->itemText(1), QStringLiteral("TCP/IP(Winsock)"));
            QCOMPARE(ports->currentIndex(), 0);
            QCOMPARE(child<QLineEdit>(*page, "myCall104")->text(), QStringLiteral("XQ7VUX-12"));
            QCOMPARE(child<QLineEdit>(*page, "clusterCall105")->text(), QStringLiteral("CLUSTER"));
            QCOMPARE(child<QLineEdit>(*page, "prefix106")->text(), QStringLiteral("SV"));
            QVERIFY(child<QLineEdit>(*page, "myCall104")->isEnabled());
            for (const char *name : {"clusterAddress115", "tcpPort116"}) {
                QVERIFY(child<QLineEdit>(*page, name)->text().isEmpty());
                QVERIFY(!child<QLineEdit>(*page, name)->isEnabled());
            }
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::TcpAdr),
                 content.isEmpty() ? QByteArray(keys::TcpAdr.defaultValue) : "dx.example.net");
        QCOMPARE(station.settings.read(keys::TcpPort), content.isEmpty() ? 9000 : 7300);
        QVERIFY(!station.settings.written.contains("TCPADR"));
        QVERIFY(!station.settings.written.contains("TCPPORT"));
        QCOMPARE(station.settings.read(keys::TcpIp), 0);
        QCOMPARE(station.settings.read(keys::MyCall), QByteArray("XQ7VUX-12"));
        QCOMPARE(station.settings.read(keys::ClusterCall), QByteArray("CLUSTER"));
    }

    // No packet engine, TCP/IP chosen: PORT 0 and TCPIP 1, the node's address and port as typed;
    // the groups follow the entry chosen, and the fields keep what was typed in them.
    void tcpChosenWithoutEngine()
    {
        Station station;
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            auto *ports = child<QComboBox>(*page, "ports109");
            auto *call = child<QLineEdit>(*page, "myCall104");
            auto *address = child<QLineEdit>(*page, "clusterAddress115");
            auto *port = child<QLineEdit>(*page, "tcpPort116");
            type(call, QStringLiteral("g0abc-1"));
            ports->setCurrentIndex(1);
            QVERIFY(!call->isEnabled());
            QVERIFY(address->isEnabled());
            QVERIFY(port->isEnabled());
            QCOMPARE(call->text(), QStringLiteral("G0ABC-1"));
            type(address, QStringLiteral("dx.example.net"));
            type(port, QStringLiteral("7x3o0y0123"));
            QCOMPARE(port->text(), QStringLiteral("73001"));
            type(port, QStringLiteral("7300"));
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::Port), 0);
        QCOMPARE(station.settings.read(keys::TcpIp), 1);
        QCOMPARE(station.settings.read(keys::TcpAdr), QByteArray("dx.example.net"));
        QCOMPARE(station.settings.read(keys::TcpPort), 7300);
        QCOMPARE(station.settings.read(keys::MyCall), QByteArray("G0ABC-1"));
        QCOMPARE(station.session().radioCalls().myCall, QByteArray("G0ABC-1"));
    }

    // In TCP/IP mode the page shows the TCP/IP entry and the node, and OK keeps TCP/IP mode (a
    // radio port shown there would switch the next start to radio mode).
    void tcpModeStaysTcp()
    {
        Station station(QByteArray("[PACKET]\nTCPIP=1\nTCPADR=10.0.0.7\nTCPPORT=8000\n"));
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            QCOMPARE(child<QComboBox>(*page, "ports109")->currentText(),
                     QStringLiteral("TCP/IP(Winsock)"));
            QCOMPARE(child<QLineEdit>(*page, "clusterAddress115")->text(),
                     QStringLiteral("10.0.0.7"));
            QCOMPARE(child<QLineEdit>(*page, "tcpPort116")->text(), QStringLiteral("8000"));
            QVERIFY(child<QLineEdit>(*page, "myCall104")->text().isEmpty());
            QVERIFY(!child<QLineEdit>(*page, "myCall104")->isEnabled());
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::TcpIp), 1);
        QCOMPARE(station.settings.read(keys::Port), 0);
        QVERIFY(!station.settings.written.contains("MYCALL"));
    }

    // The transport is chosen at start-up, so a change on the sheet is told in the terminal: once
    // when it is stored, not again at the next OK, and again when the operator switches back.
    void transportChangeIsTold()
    {
        Station station; // radio mode, no engine
        TextPane &pane = station.desk->terminal()->text();
        const auto chooseEntry = [&](int entry) {
            station.properties([&](PropertiesSheet &sheet) {
                child<QComboBox>(*showTab(sheet, RadioTab), "ports109")->setCurrentIndex(entry);
                press(sheet, QDialogButtonBox::Ok);
            });
            pane.flush();
            return pane.toPlainText();
        };
        const QString nextStart =
            QStringLiteral("*** From the next start the program connects over TCP/IP.");
        const QString kept =
            QStringLiteral("*** The program keeps connecting through the packet engine.");
        const QString first = chooseEntry(1);
        QCOMPARE(first.count(nextStart), 1);
        QCOMPARE(chooseEntry(1), first);
        const QString back = chooseEntry(0);
        QCOMPARE(back.count(nextStart), 1);
        QCOMPARE(back.count(kept), 1);
        QVERIFY(!station.session().controller().tcpMode());
    }

    // With the packet engine's ports: the working port is selected, TCP/IP stores the index of
    // its entry, and a stored port the engine does not report leaves the transport and the port.
    void enginePorts_data()
    {
        QTest::addColumn<int>("working");
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QByteArray>("port");
        QTest::addColumn<QByteArray>("tcpIp");
        QTest::newRow("second port kept") << 1 << -1 << "UHF" << QByteArray("1") << QByteArray("0");
        QTest::newRow("first port chosen") << 1 << 0 << "UHF" << QByteArray("0") << QByteArray("0");
        QTest::newRow("TCP/IP chosen") << 0 << 2 << "VHF" << QByteArray("2") << QByteArray("1");
        QTest::newRow("unknown port") << 5 << -1 << "" << QByteArray("5") << QByteArray("0");
    }
    void enginePorts()
    {
        QFETCH(int, working);
        QFETCH(int, choose);
        QFETCH(QString, selected);
        QFETCH(QByteArray, port);
        QFETCH(QByteArray, tcpIp);
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        settings.write(keys::Port, QByteArray::number(working));
        settings.write(keys::TcpIp, "0");
        RecordingNotifier notifier;
        PropertiesSheet sheet;
        auto *page =
            new RadioPage(settings, {{"VHF", "UHF"}, working, [] { return true; }}, notifier);
        sheet.addPage(page);
        sheet.show();
        auto *ports = child<QComboBox>(*page, "ports109");
        QCOMPARE(ports->count(), 3);
        QCOMPARE(ports->itemText(2), QStringLiteral("TCP/IP(Winsock)"));
        QCOMPARE(ports->currentText(), selected);
        if (choose >= 0)
            ports->setCurrentIndex(choose);
        press(sheet, QDialogButtonBox::Ok);
        QCOMPARE(settings.readString("PACKET", "PORT", "", 15), port);
        QCOMPARE(settings.readString("PACKET", "TCPIP", "", 15), tcpIp);
        QVERIFY(notifier.messages.isEmpty());
    }

    // Connected: the Radio page's OK says the new calls wait, stores them, and the working calls
    // and the terminal's own call stay until an OK given while idle; the station's locator is taken
    // over all the same.
    void callsWhileConnected()
    {
        QTcpServer node;
        QVERIFY(node.listen(QHostAddress::LocalHost, 0));
        Station station("[PACKET]\nTCPIP=1\nTCPADR=127.0.0.1\nTCPPORT=" +
                        QByteArray::number(node.serverPort()) + "\n");
        station.clock.t += 31;
        station.session().tick();
        station.session().tick();
        QVERIFY(!station.session().connectionIdle());
        QVERIFY(node.waitForNewConnection(10000));
        QTcpSocket *peer = node.nextPendingConnection();

        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            auto *ports = child<QComboBox>(*page, "ports109");
            ports->setCurrentIndex(0); // the radio calls are edited in the radio group
            type(child<QLineEdit>(*page, "myCall104"), QStringLiteral("G0ABC"));
            ports->setCurrentIndex(1);
            type(child<QLineEdit>(*showTab(sheet, StationTab), "locator"), QStringLiteral("JO01"));
            press(sheet, QDialogButtonBox::Ok);
        });
        QStringList boxes;
        for (QMessageBox *box : station.desk->findChildren<QMessageBox *>()) {
            boxes << box->text();
            box->close();
        }
        QCOMPARE(boxes, QStringList{latin1(texts::CallsWhileConnected)});
        QCOMPARE(station.settings.read(keys::MyCall), QByteArray("G0ABC"));
        QCOMPARE(station.settings.read(keys::TcpIp), 1);
        QCOMPARE(station.session().radioCalls().myCall, QByteArray("XQ7VUX-12"));
        // The station has nothing to do with the connection: its locator is in use at once.
        QVERIFY(station.session().homeStation().home());

        // The node hangs up; the next OK, given while idle, loads the stored call.
        peer->close();
        QTRY_VERIFY_WITH_TIMEOUT(station.session().connectionIdle(), 10000);
        station.properties([](PropertiesSheet &sheet) { press(sheet, QDialogButtonBox::Ok); });
        QCOMPARE(station.session().radioCalls().myCall, QByteArray("G0ABC"));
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
            type(child<QLineEdit>(*showTab(sheet, RadioTab), "myCall104"),
                 QStringLiteral("G0ABC-2"));
            QWidget *options = showTab(sheet, OptionsTab);
            whenShown<QColorDialog>([](QColorDialog &chooser) {
                chooser.setCurrentColor(QColor(0, 128, 0));
                chooser.accept();
            });
            child<QPushButton>(*options, "header109")->click();
            whenShown<QColorDialog>([](QColorDialog &chooser) {
                QCOMPARE(chooser.currentColor(), QColor(Qt::red)); // MYCALLCOLOR 255
                chooser.setCurrentColor(QColor(200, 0, 200));
                chooser.accept();
            });
            child<QPushButton>(*options, "mine110")->click();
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
        chooseWith("header109", [&](QColorDialog &chooser) {
            QCOMPARE(chooser.currentColor(), QColor(Qt::blue));
            for (int k = 0; k < 16; ++k)
                QCOMPARE(QColorDialog::customColor(k), ramp(k));
            QColorDialog::setCustomColor(3, Qt::yellow);
            chooser.reject();
        });
        chooseWith("mine110", [&](QColorDialog &chooser) {
            QCOMPARE(QColorDialog::customColor(3), ramp(3));
            chooser.reject();
        });
        chooseWith("header109", [&](QColorDialog &chooser) {
            QCOMPARE(QColorDialog::customColor(3), QColor(Qt::yellow));
            QCOMPARE(QColorDialog::customColor(4), ramp(4));
            chooser.reject();
        });
        QVERIFY(!station.file());
    }

    // The minute fields take digits only; typing is limited only by what the setting holds, the
    // counters step within 0..10000 (Beacon) and 0..100 (Options).
    void minuteFields_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("beacon digits")
            << int(BeaconTab) << "1a5" << 0 << 15 << QByteArray("BEACONEVERY") << QByteArray("900");
        QTest::newRow("beacon over the counter")
            << int(BeaconTab) << "20000" << 0 << 20000 << QByteArray("BEACONEVERY")
            << QByteArray("1200000");
        QTest::newRow("beacon steps back into range")
            << int(BeaconTab) << "20000" << -1 << 10000 << QByteArray("BEACONEVERY")
            << QByteArray("600000");
        QTest::newRow("beacon top") << int(BeaconTab) << "9999" << 5 << 10000
                                    << QByteArray("BEACONEVERY") << QByteArray("600000");
        QTest::newRow("beacon bottom")
            << int(BeaconTab) << "1" << -3 << 0 << QByteArray("BEACONEVERY") << QByteArray("0");
        QTest::newRow("keep-alive text")
            << int(OptionsTab) << "abc" << 0 << 9 << QByteArray("NODESTIMEOUT") << QByteArray("9");
        QTest::newRow("keep-alive digits") << int(OptionsTab) << "x1y2" << 0 << 12
                                           << QByteArray("NODESTIMEOUT") << QByteArray("12");
        QTest::newRow("keep-alive over the counter")
            << int(OptionsTab) << "250" << 0 << 250 << QByteArray("NODESTIMEOUT")
            << QByteArray("250");
        QTest::newRow("keep-alive top") << int(OptionsTab) << "99" << 4 << 100
                                        << QByteArray("NODESTIMEOUT") << QByteArray("100");
    }
    void minuteFields()
    {
        QFETCH(int, tab);
        QFETCH(QString, typed);
        QFETCH(int, steps);
        QFETCH(int, shown);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, stored);
        Station station;
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, Tab(tab));
            auto *counter = page->findChild<CounterField *>();
            QLineEdit *text = counter->findChild<QLineEdit *>();
            counter->selectAll();
            QTest::keyClicks(counter, typed);
            for (int i = 0; i < qAbs(steps); ++i)
                QTest::keyClick(counter, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
            QCOMPARE(counter->value(), shown);
            QCOMPARE(text->text(), QString::number(shown));
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.readString(tab == BeaconTab ? "PACKET" : "CLUSTER", key, "", 15),
                 stored);
    }

    // Calls, prefix and digipeater path in capitals as typed, and never longer than what the
    // program reads back: a 20-character call keeps its first 14.
    void fieldsTakeWhatTheSettingsHold_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("call") << int(RadioTab) << QByteArray("myCall104") << QString(20, u'a')
                              << QByteArray("PACKET") << QByteArray("MYCALL")
                              << QByteArray(14, 'A');
        QTest::newRow("cluster call")
            << int(RadioTab) << QByteArray("clusterCall105") << "gb7djk" << QByteArray("CLUSTER")
            << QByteArray("CLUSTERCALL") << QByteArray("GB7DJK");
        QTest::newRow("prefix") << int(RadioTab) << QByteArray("prefix106") << "sv,sy,j4"
                                << QByteArray("CLUSTER") << QByteArray("PREFIX")
                                << QByteArray("SV,SY,J4");
        QTest::newRow("digipeaters")
            << int(OptionsTab) << QByteArray("announceVia114") << "relay, wide1-1"
            << QByteArray("CLUSTER") << QByteArray("ANNOUNCEVIA") << QByteArray("RELAY, WIDE1-1");
        QTest::newRow("digipeaters cut")
            << int(OptionsTab) << QByteArray("announceVia114") << QString(120, u'v')
            << QByteArray("CLUSTER") << QByteArray("ANNOUNCEVIA") << QByteArray(99, 'V');
        QTest::newRow("beacon file")
            << int(BeaconTab) << QByteArray("beaconFile103") << QString(300, u'b')
            << QByteArray("PACKET") << QByteArray("BTEXTFILE") << QByteArray(259, 'b');
        QTest::newRow("beacon file, two bytes a letter")
            << int(BeaconTab) << QByteArray("beaconFile103") << QString(200, QChar(0x3b1))
            << QByteArray("PACKET") << QByteArray("BTEXTFILE")
            << QString(129, QChar(0x3b1)).toUtf8();
    }
    void fieldsTakeWhatTheSettingsHold()
    {
        QFETCH(int, tab);
        QFETCH(QByteArray, field);
        QFETCH(QString, typed);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, stored);
        Station station;
        station.properties([&](PropertiesSheet &sheet) {
            type(child<QLineEdit>(*showTab(sheet, Tab(tab)), field.constData()), typed);
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.readString(section, key, "", 1000), stored);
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
            QCOMPARE(child<QLineEdit>(*page, "scriptFile103")->text(), shown);
            QCOMPARE(child<QLineEdit>(*page, "scriptFile107")->text(), shown);
            child<QLineEdit>(*page, "scriptFile107")->clear();
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::ScriptConnect), shown.toLatin1());
        QCOMPARE(station.settings.readString("SCRIPT", "SCRIPTDCONNECT", "absent", 260),
                 QByteArray());
    }

    // Browse: Qt's open-file dialog titled for the field, with the four filters (script files
    // first); the chosen file's full path goes into the field, "(Nothing)" when none was chosen
    // (or the path is longer than the settings keep), and the current directory stays.
    void browse_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("choice"); // 0 cancel, 1 a file, 2 a file with a too long path
        QTest::newRow("beacon, chosen") << int(BeaconTab) << QByteArray("browse104")
                                        << QByteArray("beaconFile103") << "Beacon File" << 1;
        QTest::newRow("beacon, cancelled") << int(BeaconTab) << QByteArray("browse104")
                                           << QByteArray("beaconFile103") << "Beacon File" << 0;
        QTest::newRow("connect script, chosen")
            << int(ScriptsTab) << QByteArray("browse104") << QByteArray("scriptFile103")
            << "Script Start" << 1;
        QTest::newRow("disconnect script, cancelled")
            << int(ScriptsTab) << QByteArray("browse108") << QByteArray("scriptFile107")
            << "Script End" << 0;
        QTest::newRow("path too long") << int(ScriptsTab) << QByteArray("browse104")
                                       << QByteArray("scriptFile103") << "Script Start" << 2;
    }
    void browse()
    {
        QFETCH(int, tab);
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, field);
        QFETCH(QString, title);
        QFETCH(int, choice);
        QTemporaryDir elsewhere;
        QString folder = elsewhere.path();
        if (choice == 2) {
            folder += QLatin1Char('/') + QString(120, u'd') + QLatin1Char('/') + QString(120, u'e');
            QVERIFY(QDir().mkpath(folder));
        }
        const QString chosen = folder + QStringLiteral("/LOGIN.scr");
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString cwd = QDir::currentPath();
        Station station;
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, Tab(tab));
            whenShown<QFileDialog>([&](QFileDialog &chooser) {
                QCOMPARE(chooser.windowTitle(), title);
                QCOMPARE(chooser.nameFilters(),
                         (QStringList{"Script Files (*.SCR)", "DOC Files (*.DOC)",
                                      "All Files (*.*)", "Text Files (*.txt)"}));
                QCOMPARE(chooser.selectedNameFilter(), QStringLiteral("Script Files (*.SCR)"));
                QCOMPARE(chooser.fileMode(), QFileDialog::ExistingFile);
                if (choice == 2)
                    whenShown<QMessageBox>([](QMessageBox &box) { box.accept(); });
                if (choice == 0) {
                    chooser.reject();
                    return;
                }
                chooser.selectFile(chosen);
                static_cast<QDialog &>(chooser).accept(); // as the Open button does
            });
            child<QPushButton>(*page, button.constData())->click();
            QCOMPARE(child<QLineEdit>(*page, field.constData())->text(),
                     choice == 1 ? chosen : QStringLiteral("(Nothing)"));
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(QDir::currentPath(), cwd);
        const QByteArray key = tab == BeaconTab        ? "BTEXTFILE"
                               : button == "browse104" ? "SCRIPTCONNECT"
                                                       : "SCRIPTDCONNECT";
        QCOMPARE(station.settings.readString(tab == BeaconTab ? "PACKET" : "SCRIPT", key, "", 260),
                 choice == 1 ? QFile::encodeName(chosen) : QByteArray("(Nothing)"));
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
            QCOMPARE(child<QCheckBox>(*page, "spellDx103")->isChecked(), spellShown);
            QCOMPARE(child<QCheckBox>(*page, "announceDx111")->isChecked(), announceShown);
            QCOMPARE(counterText(*page, "keepAlive105")->text(), QStringLiteral("9"));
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

    // A settings file that is binary garbage or cut short, or a folder in its place: every page
    // opens with what can be read (defaults otherwise), and OK does not crash.
    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("folder");
        QByteArray garbage;
        for (int i = 0; i < 4096; ++i)
            garbage += char((i * 7919) & 0xFF);
        QTest::newRow("binary") << garbage << false;
        QTest::newRow("truncated") << QByteArray("[PACKET]\nBEACONEVERY=1") << false;
        QTest::newRow("a folder in its place") << QByteArray() << true;
    }
    void brokenFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, folder);
        Station station(folder ? std::nullopt : std::optional(content));
        if (folder)
            QVERIFY(QDir().mkdir(station.path));
        station.properties([&](PropertiesSheet &sheet) {
            for (const Tab tab : AllTabs)
                showTab(sheet, tab);
            press(sheet, QDialogButtonBox::Ok);
        });
        if (folder)
            QVERIFY(QFileInfo(station.path).isDir());
        else
            QCOMPARE(station.settings.read(keys::BTextFile), QByteArray("BEACON.TXT"));
    }

    // The pages are laid out by Qt's layouts: at a small and at a large font nothing is cut off,
    // and no two controls overlap.
    void layoutsFollowTheFont_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("9 points") << 9;
        QTest::newRow("20 points") << 20;
    }
    void layoutsFollowTheFont()
    {
        QFETCH(int, points);
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPointSize(points);
        QApplication::setFont(font);
        Station station;
        station.properties([&](PropertiesSheet &sheet) {
            for (const Tab tab : AllTabs) {
                QWidget *page = showTab(sheet, tab);
                QCoreApplication::processEvents();
                QList<QWidget *> controls;
                for (QWidget *w : page->findChildren<QWidget *>()) {
                    if (!w->isVisibleTo(page) || qobject_cast<QGroupBox *>(w) ||
                        (w->parentWidget() != page &&
                         !qobject_cast<QGroupBox *>(w->parentWidget())))
                        continue;
                    controls << w;
                    const auto *label = qobject_cast<QLabel *>(w);
                    const int needed = label && label->wordWrap()
                                           ? label->heightForWidth(label->width())
                                           : w->minimumSizeHint().height();
                    QVERIFY2(w->height() >= needed,
                             qPrintable(label ? label->text() : w->objectName()));
                    if (!label || !label->wordWrap())
                        QVERIFY(w->width() >= w->minimumSizeHint().width());
                }
                for (QWidget *a : controls) {
                    for (QWidget *b : controls) {
                        if (a != b && a->parentWidget() == b->parentWidget())
                            QVERIFY(!a->geometry().intersects(b->geometry()));
                    }
                }
            }
        });
        QApplication::setFont(before);
    }

    // The Station page shows the [STATION] keys as the session reads them: the defaults without a
    // file, the demo's locator and log, and a hand-edited file with blanks around its values, a
    // rig model this Hamlib does not know (kept as it is on OK) and no rotator (its port greyed).
    void stationPageShowsTheFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no settings file
        QTest::addColumn<QStringList>(
            "fields"); // locator, country file, rig port, rotator port, log
        QTest::addColumn<QString>("rig");
        QTest::addColumn<QString>("rotator");
        const QString cty = QString::fromLatin1(keys::CountryFile.defaultValue);
        QTest::newRow("no file") << QByteArray()
                                 << QStringList{"", cty, "localhost:4532", "localhost:4533", ""}
                                 << "2  Hamlib NET rigctl"
                                 << "2  Hamlib NET rotctl";
        QFile demo(QStringLiteral(DZ_DEMO_DIR "/DORIVIDE.INI"));
        QVERIFY(demo.open(QIODevice::ReadOnly));
        QTest::newRow("demo's file")
            << demo.readAll()
            << QStringList{"JO01", cty, "localhost:4532", "localhost:4533", "demo.adi"}
            << "2  Hamlib NET rigctl"
            << "2  Hamlib NET rotctl";
        QTest::newRow("edited by hand")
            << QByteArray("[STATION]\nLOCATOR= jo01ab \nCOUNTRYFILE=my cty.dat \nRIGMODEL=987654\n"
                          "RIGPORT=/dev/ttyUSB0\nROTMODEL=0\nLOGFILE= log.adi\n")
            << QStringList{"jo01ab", "my cty.dat", "/dev/ttyUSB0", "localhost:4533", "log.adi"}
            << "987654  (not known to this Hamlib)"
            << "None";
    }
    void stationPageShowsTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, fields);
        QFETCH(QString, rig);
        QFETCH(QString, rotator);
        Station station(content.isNull() ? std::nullopt : std::optional(content));
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, StationTab);
            QStringList shown;
            for (const char *name : {"locator", "countryFile", "rigPort", "rotatorPort", "logFile"})
                shown << child<QLineEdit>(*page, name)->text();
            QCOMPARE(shown, fields);
            QCOMPARE(child<QComboBox>(*page, "rigModel")->currentText(), rig);
            QCOMPARE(child<QComboBox>(*page, "rotatorModel")->currentText(), rotator);
            QCOMPARE(child<QLineEdit>(*page, "rigPort")->isEnabled(), rig != "None");
            QCOMPARE(child<QLineEdit>(*page, "rotatorPort")->isEnabled(), rotator != "None");
            press(sheet, QDialogButtonBox::Ok);
        });
        const StationSettings stored = StationSettings::read(station.settings);
        QCOMPARE(stored.rigModel, rig.section(u' ', 0, 0).toInt());
        QCOMPARE(stored.rotModel, rotator.section(u' ', 0, 0).toInt());
        QCOMPARE(QString::fromLocal8Bit(stored.locator), fields[0]);
        QCOMPARE(QString::fromLocal8Bit(stored.logFile), fields[4]);
    }

    // Each field of the Station page goes into its key and comes back from it at the next opening;
    // the other keys of the page are stored as shown. A field never holds more than its key keeps.
    void stationFieldsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("typed"); // for a model list: the model's number
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown"); // at the next opening
        const QByteArray cty = keys::CountryFile.defaultValue;
        QTest::newRow("locator") << QByteArray("locator") << "JO01ab" << QByteArray("LOCATOR")
                                 << QByteArray("JO01ab") << "JO01ab";
        QTest::newRow("locator, ten characters")
            << QByteArray("locator") << "jo01ab12cdef" << QByteArray("LOCATOR")
            << QByteArray("jo01ab12cd") << "jo01ab12cd";
        QTest::newRow("locator emptied")
            << QByteArray("locator") << "" << QByteArray("LOCATOR") << QByteArray("") << "";
        QTest::newRow("country file")
            << QByteArray("countryFile") << "/srv/dx/cty.dat" << QByteArray("COUNTRYFILE")
            << QByteArray("/srv/dx/cty.dat") << "/srv/dx/cty.dat";
        QTest::newRow("country file emptied: Debian's")
            << QByteArray("countryFile") << "" << QByteArray("COUNTRYFILE") << cty
            << QString::fromLatin1(cty);
        QTest::newRow("country file cut")
            << QByteArray("countryFile") << QString(300, u'c') << QByteArray("COUNTRYFILE")
            << QByteArray(259, 'c') << QString(259, u'c');
        QTest::newRow("dummy rig") << QByteArray("rigModel") << "1" << QByteArray("RIGMODEL")
                                   << QByteArray("1") << "1  Hamlib Dummy";
        QTest::newRow("no rig") << QByteArray("rigModel") << "0" << QByteArray("RIGMODEL")
                                << QByteArray("0") << "None";
        QTest::newRow("rig on a serial port")
            << QByteArray("rigPort") << "/dev/ttyUSB0" << QByteArray("RIGPORT")
            << QByteArray("/dev/ttyUSB0") << "/dev/ttyUSB0";
        QTest::newRow("rig port emptied: the model's own")
            << QByteArray("rigPort") << "" << QByteArray("RIGPORT") << QByteArray("") << "";
        QTest::newRow("dummy rotator")
            << QByteArray("rotatorModel") << "1" << QByteArray("ROTMODEL") << QByteArray("1")
            << "1  Hamlib Dummy";
        QTest::newRow("rotator port")
            << QByteArray("rotatorPort") << "shack.example.net:4533" << QByteArray("ROTPORT")
            << QByteArray("shack.example.net:4533") << "shack.example.net:4533";
        QTest::newRow("log") << QByteArray("logFile") << "/home/me/log.adi" << QByteArray("LOGFILE")
                             << QByteArray("/home/me/log.adi") << "/home/me/log.adi";
        QTest::newRow("log, two bytes a letter")
            << QByteArray("logFile") << QString(200, QChar(0x3b1)) << QByteArray("LOGFILE")
            << QString(129, QChar(0x3b1)).toUtf8() << QString(129, QChar(0x3b1));
        QTest::newRow("log emptied: none")
            << QByteArray("logFile") << "" << QByteArray("LOGFILE") << QByteArray("") << "";
    }
    void stationFieldsRoundTrip()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, typed);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        Station station("[STATION]\nLOCATOR=IO91\nLOGFILE=old.adi\n");
        const bool list = field.endsWith("Model");
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, StationTab);
            if (list)
                chooseModel(*page, field.constData(), typed.toInt());
            else
                type(child<QLineEdit>(*page, field.constData()), typed);
            station.settings.written.clear();
            press(sheet, QDialogButtonBox::Ok);
        });
        // The Beacon page, shown first, and the Station page.
        QCOMPARE(station.settings.written,
                 (QByteArrayList{"BEACONEVERY", "BTEXTFILE", "LOCATOR", "COUNTRYFILE", "RIGMODEL",
                                 "RIGPORT", "ROTMODEL", "ROTPORT", "LOGFILE"}));
        QCOMPARE(station.settings.readString("STATION", key, "absent", 1000), stored);
        if (key != "LOCATOR")
            QCOMPARE(station.settings.read(keys::Locator), QByteArray("IO91"));
        if (key != "LOGFILE")
            QCOMPARE(station.settings.read(keys::LogFile), QByteArray("old.adi"));
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, StationTab);
            if (list)
                QCOMPARE(child<QComboBox>(*page, field.constData())->currentText(), shown);
            else
                QCOMPARE(child<QLineEdit>(*page, field.constData())->text(), shown);
        });
    }

    // The model lists are the installed Hamlib's, by number after "None", with the network models
    // chosen by default; the port is greyed while "None" is chosen; typing a model's number finds
    // it, as rigctl -l and rotctl -l list them.
    void modelLists()
    {
        Station station;
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, StationTab);
            const std::pair<const char *, QList<hamlib::Model>> lists[] = {
                {"rigModel", hamlib::rigModels()}, {"rotatorModel", hamlib::rotatorModels()}};
            for (const auto &[name, models] : lists) {
                auto *list = child<QComboBox>(*page, name);
                QVERIFY(models.size() > 10);
                QCOMPARE(list->count(), models.size() + 1);
                QCOMPARE(list->itemText(0), QStringLiteral("None"));
                QCOMPARE(list->itemData(0).toInt(), 0);
                for (int i = 0; i < models.size(); ++i) {
                    const hamlib::Model &m = models[i];
                    QCOMPARE(list->itemData(i + 1).toInt(), m.id);
                    QCOMPARE(list->itemText(i + 1),
                             QStringLiteral("%1  %2 %3")
                                 .arg(QString::number(m.id), QString::fromLatin1(m.maker),
                                      QString::fromLatin1(m.name)));
                }
                QCOMPARE(list->currentData().toInt(), 2);
            }
            // A port means nothing without a device: greyed while "None" is chosen.
            auto *rigPort = child<QLineEdit>(*page, "rigPort");
            QVERIFY(rigPort->isEnabled());
            chooseModel(*page, "rigModel", 0);
            QVERIFY(!rigPort->isEnabled());
            QCOMPARE(rigPort->text(), QStringLiteral("localhost:4532"));
            chooseModel(*page, "rigModel", 1);
            QVERIFY(rigPort->isEnabled());
            auto *rigs = child<QComboBox>(*page, "rigModel");
            rigs->setFocus();
            QTest::keyClicks(rigs, QStringLiteral("3073"));
            QCOMPARE(rigs->currentText(), QStringLiteral("3073  Icom IC-7300"));
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::RigModel), 3073);
        QCOMPARE(station.settings.read(keys::RotModel), 2);
    }

    // Browse for the country file and the log: a chooser titled for the field, with its own
    // filters, open at the file the field names; the chosen file goes into the field, and a
    // chooser closed without a choice leaves the field as it was.
    void stationBrowse_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<bool>("choose");
        const QStringList countries{"Country Files (*.dat)", "All Files (*)"};
        const QStringList logs{"ADIF Logs (*.adi *.adif)", "All Files (*)"};
        QTest::newRow("country file, chosen")
            << QByteArray("browseCountryFile") << QByteArray("countryFile")
            << QByteArray("COUNTRYFILE") << "Country File" << countries << true;
        QTest::newRow("country file, cancelled")
            << QByteArray("browseCountryFile") << QByteArray("countryFile")
            << QByteArray("COUNTRYFILE") << "Country File" << countries << false;
        QTest::newRow("log, chosen") << QByteArray("browseLogFile") << QByteArray("logFile")
                                     << QByteArray("LOGFILE") << "ADIF Log" << logs << true;
        QTest::newRow("log, cancelled") << QByteArray("browseLogFile") << QByteArray("logFile")
                                        << QByteArray("LOGFILE") << "ADIF Log" << logs << false;
    }
    void stationBrowse()
    {
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, key);
        QFETCH(QString, title);
        QFETCH(QStringList, filters);
        QFETCH(bool, choose);
        QTemporaryDir files;
        const QString old = files.filePath(QStringLiteral("old/old.dat"));
        const QString chosen = files.filePath(QStringLiteral("new/fresh.dat"));
        for (const QString &path : {old, chosen}) {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString cwd = QDir::currentPath();
        Station station("[STATION]\n" + key + "=" + QFile::encodeName(old) + "\n");
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, StationTab);
            whenShown<QFileDialog>([&](QFileDialog &chooser) {
                QCOMPARE(chooser.windowTitle(), title);
                QCOMPARE(chooser.nameFilters(), filters);
                QCOMPARE(chooser.selectedNameFilter(), filters.constFirst());
                QCOMPARE(chooser.fileMode(), QFileDialog::ExistingFile);
                QCOMPARE(chooser.directory().absolutePath(), QFileInfo(old).absolutePath());
                QCOMPARE(chooser.selectedFiles(), QStringList{old});
                if (!choose) {
                    chooser.reject();
                    return;
                }
                chooser.selectFile(chosen);
                static_cast<QDialog &>(chooser).accept(); // as the Open button does
            });
            child<QPushButton>(*page, button.constData())->click();
            QCOMPARE(child<QLineEdit>(*page, field.constData())->text(), choose ? chosen : old);
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(QDir::currentPath(), cwd);
        QCOMPARE(station.settings.readString("STATION", key, "", 260),
                 QFile::encodeName(choose ? chosen : old));
    }

    // A locator that is none is refused on OK with a message that says what a locator is: the
    // sheet stays open on the Station page with the locator in focus, and no page stores anything,
    // until the operator mends it. The field takes letters and digits only, ten at most.
    void badLocatorRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // null: as typed
        QTest::addColumn<bool>("refused");
        QTest::newRow("odd length") << "JO0" << QString() << true;
        QTest::newRow("one letter") << "J" << QString() << true;
        QTest::newRow("field beyond R") << "ZZ99" << QString() << true;
        QTest::newRow("subsquare beyond X") << "JO01AZ" << QString() << true;
        QTest::newRow("digits first") << "01JO" << QString() << true;
        QTest::newRow("nine characters") << "JO01AB12C" << QString() << true;
        QTest::newRow("blanks and signs dropped") << "JO 01-ab"
                                                  << "JO01ab" << false;
        QTest::newRow("a field only") << "jo" << QString() << false;
    }
    void badLocatorRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        if (shown.isNull())
            shown = typed;
        Station station(OperatorsFile);
        station.properties([&](PropertiesSheet &sheet) {
            type(counterText(*showTab(sheet, BeaconTab), "minutes106"), QStringLiteral("5"));
            QWidget *page = showTab(sheet, StationTab);
            auto *locator = child<QLineEdit>(*page, "locator");
            type(locator, typed);
            QCOMPARE(locator->text(), shown);
            if (!refused) {
                press(sheet, QDialogButtonBox::Ok);
                QVERIFY(!sheet.isVisible());
                return;
            }
            showTab(sheet, BeaconTab);
            QString said;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            whenShown<QMessageBox>([&](QMessageBox &box) {
                said = box.text();
                icon = box.icon();
                box.accept();
            });
            press(sheet, QDialogButtonBox::Ok);
            QCOMPARE(said,
                     QStringLiteral("\"%1\" is no Maidenhead locator.\nEnter 2, 4, 6, 8 or 10 "
                                    "characters, for example JO01 or JO01AB, or leave the "
                                    "field empty.")
                         .arg(shown));
            QCOMPARE(icon, QMessageBox::Warning);
            QVERIFY(sheet.isVisible());
            QCOMPARE(sheet.tabs().currentIndex(), int(StationTab));
            QCOMPARE(sheet.focusWidget(), locator);
            QVERIFY(station.settings.written.isEmpty());
            QCOMPARE(station.file(), std::optional(OperatorsFile));
            type(locator, QStringLiteral("JO01"));
            shown = QStringLiteral("JO01");
            press(sheet, QDialogButtonBox::Ok);
            QVERIFY(!sheet.isVisible());
        });
        QCOMPARE(station.settings.read(keys::Locator), shown.toLatin1());
        QCOMPARE(station.settings.read(keys::BeaconEvery), QByteArray("300"));
        QVERIFY(station.session().homeStation().home());
    }

    // After OK the DX list's bearings and distances follow the locator at once, for the spots it
    // already shows: none without a locator, then from JO01, then from PM95, none again once the
    // field is emptied; a locator typed and cancelled changes nothing. Countries show throughout.
    void dxListFollowsTheLocator()
    {
        QVERIFY2(QFile::exists(QString::fromLatin1(packagecountries::path)),
                 packagecountries::missing);
        Station station;
        const QByteArrayList calls{"JA1ABC", "VK2ABC", "K1ABC"};
        for (const QByteArray &call : calls)
            station.session().spotList().addSpot(makeSpot(call, "14025.0"));
        DxListWindow &list = *station.desk->dxList();
        list.rebuildRows();
        const auto column = [&](int c) {
            QStringList cells;
            for (const QByteArray &call : calls) {
                for (int r = 0; r < list.model().rowCount(); ++r) {
                    if (list.model().index(r, spotorder::DxCall).data().toString() == call)
                        cells << list.model().index(r, c).data().toString();
                }
            }
            return cells;
        };
        const auto setLocator = [&](const QString &text, QDialogButtonBox::StandardButton how) {
            station.properties([&](PropertiesSheet &sheet) {
                type(child<QLineEdit>(*showTab(sheet, StationTab), "locator"), text);
                press(sheet, how);
            });
        };
        const QStringList none{"", "", ""};
        QCOMPARE(column(spotorder::Country),
                 (QStringList{"Japan", "Australia", "United States of America"}));
        QCOMPARE(column(spotorder::Bearing), none);

        // Reckoned by hand from the locators' centres and the countries of the package's file.
        setLocator(QStringLiteral("JO01"), QDialogButtonBox::Ok);
        QCOMPARE(column(spotorder::Bearing), (QStringList{"33°", "72°", "297°"}));
        QCOMPARE(column(spotorder::Distance), (QStringList{"9397", "14868", "7014"}));
        setLocator(QStringLiteral("PM95"), QDialogButtonBox::Ok);
        QCOMPARE(column(spotorder::Bearing), (QStringList{"331°", "187°", "38°"}));
        QCOMPARE(column(spotorder::Distance), (QStringList{"115", "6620", "10344"}));
        setLocator(QStringLiteral("FN20"), QDialogButtonBox::Cancel);
        QCOMPARE(column(spotorder::Bearing), (QStringList{"331°", "187°", "38°"}));
        setLocator(QString(), QDialogButtonBox::Ok);
        QCOMPARE(column(spotorder::Bearing), none);
        QCOMPARE(column(spotorder::Distance), none);
        QCOMPARE(column(spotorder::Country),
                 (QStringList{"Japan", "Australia", "United States of America"}));
    }

    // The rig and rotator chosen on the page are the ones the spot commands use after OK: a rig
    // set to None greys "Set TRCVR Freq to This" for the selected spot, and choosing one enables it
    // again; the frame hears that the commands' states changed.
    void spotCommandsFollowTheDevices()
    {
        Station station;
        station.session().spotList().addSpot(makeSpot("JA1ABC", "14025.0"));
        DxListWindow &list = *station.desk->dxList();
        list.rebuildRows();
        list.view()->setCurrentIndex(list.model().index(0, 0));
        QVERIFY(station.desk->hasHandler(cmd::SetTrcvrFreq));
        QVERIFY(station.desk->hasHandler(cmd::RotateAntenna));
        QSignalSpy changed(station.desk.get(), &Desk::commandStatesChanged);
        const auto choose = [&](const char *name, int model) {
            changed.clear();
            station.properties([&](PropertiesSheet &sheet) {
                chooseModel(*showTab(sheet, StationTab), name, model);
                press(sheet, QDialogButtonBox::Ok);
            });
            QVERIFY(!changed.isEmpty());
        };
        choose("rigModel", 0);
        QVERIFY(!station.desk->hasHandler(cmd::SetTrcvrFreq));
        QVERIFY(station.desk->hasHandler(cmd::RotateAntenna));
        choose("rotatorModel", 0);
        QVERIFY(!station.desk->hasHandler(cmd::RotateAntenna));
        choose("rigModel", 1);
        QVERIFY(station.desk->hasHandler(cmd::SetTrcvrFreq));
        QCOMPARE(station.session().homeStation().settings().rigModel, 1);
    }
};

QTEST_MAIN(TestProperties)
#include "tst_properties.moc"
