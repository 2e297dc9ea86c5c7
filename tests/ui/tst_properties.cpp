// The Properties sheet as a whole, opened as the operator opens it: its caption and tabs from the
// toolbar; only the pages shown store, in tab order; Cancel, the close box and Escape store
// nothing; a file's comments and unknown keys survive every store; a broken settings file opens
// and stores without a crash; the pages' layouts follow the font. Each page has its own test
// (tst_beaconpage, tst_radiopage, tst_scriptspage, tst_optionspage, tst_stationpage).
#include "beacon.h"
#include "homestation.h"
#include "mainframe.h"
#include "propertiesfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QToolBar>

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
        QAction *action = frame.desk().actions().properties;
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
            QCOMPARE(tabs,
                     (QStringList{"Beacon", "Radio", "Scripts", "Options", "Station", "Alerts"}));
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
        QCOMPARE(station.settings.written,
                 (QByteArrayList{"BEACONEVERY", "BTEXTFILE", "SPEECH", "REDIRECT", "NODESTIMEOUT",
                                 "MYCALLCOLOR", "HEADERCOLOR", "ANNOUNCEVIA", "LOCATOR",
                                 "COUNTRYFILE", "RIGMODEL", "RIGPORT", "ROTMODEL", "ROTPORT",
                                 "LOGFILE", "CONFIRMEDBY"}));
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
            type(counterText(*showTab(sheet, BeaconTab), "beaconMinutes"), QStringLiteral("5"));
            type(child<QLineEdit>(*showTab(sheet, RadioTab), "myCall"), QStringLiteral("g0abc"));
            type(child<QLineEdit>(*showTab(sheet, ScriptsTab), "connectScript"),
                 QStringLiteral("x.scr"));
            QWidget *options = showTab(sheet, OptionsTab);
            child<QCheckBox>(*options, "announceDx")->click();
            whenShown<QColorDialog>([](QColorDialog &chooser) {
                chooser.setCurrentColor(Qt::green);
                chooser.accept();
            });
            child<QPushButton>(*options, "headerColour")->click();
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
};

QTEST_MAIN(TestProperties)
#include "tst_properties.moc"
