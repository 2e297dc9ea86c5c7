// The Properties sheet's Station page: its texts, the [STATION] keys shown as the session reads
// them and stored as shown, Hamlib's model lists, Browse for the country file and the log, refused
// locators, and what OK changes at once (the DX list's bearings, the spot commands' devices).
#include "adiflog.h"
#include "dxlistwindow.h"
#include "hamlibdevices.h"
#include "homestation.h"
#include "packagecountries.h"
#include "propertiesfixture.h"
#include "spotorder.h"
#include "spots.h"
#include "stationsettings.h"

#include <QCheckBox>
#include <QTreeView>

class TestStationPage : public QObject
{
    Q_OBJECT

private slots:
    // Which confirmations count: the boxes show the file's choice (unknown words ignored, none
    // without the key: card and LoTW), the ticked ones are stored and the session judges by them.
    void confirmations_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("ticked");
        QTest::addColumn<QByteArray>("clicked");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("no key: card and LoTW")
            << QByteArray("") << QByteArray("QL") << QByteArray("E") << QByteArray("QSL,LOTW,EQSL");
        QTest::newRow("eQSL alone, changed to the card")
            << QByteArray("CONFIRMEDBY=eqsl\n") << QByteArray("E") << QByteArray("EQ")
            << QByteArray("QSL");
        QTest::newRow("unknown words") << QByteArray("CONFIRMEDBY=QRZ,\x01,LOTW\n")
                                       << QByteArray("L") << QByteArray("") << QByteArray("LOTW");
        QTest::newRow("all taken away") << QByteArray("CONFIRMEDBY=QSL,LOTW,EQSL\n")
                                        << QByteArray("QLE") << QByteArray("QLE") << QByteArray("");
    }
    void confirmations()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, ticked);
        QFETCH(QByteArray, clicked);
        QFETCH(QByteArray, stored);
        const char *boxes[] = {"confirmedByQsl", "confirmedByLotw", "confirmedByEqsl"};
        const char letters[] = "QLE";
        Station station("[STATION]\n" + file);
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, StationTab);
            QByteArray shown;
            for (int k = 0; k < 3; ++k) {
                if (child<QCheckBox>(*page, boxes[k])->isChecked())
                    shown += letters[k];
            }
            QCOMPARE(shown, ticked);
            for (int k = 0; k < 3; ++k) {
                if (clicked.contains(letters[k]))
                    QTest::mouseClick(child<QCheckBox>(*page, boxes[k]), Qt::LeftButton);
            }
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::Confirmations), stored);
        QCOMPARE(station.session().homeStation().confirmations(), adif::confirmationsNamed(stored));
    }

    void texts()
    {
        checkPageTexts(StationTab,
                       {"Location",
                        "Your Maidenhead locator gives each spot's bearing and distance (empty: "
                        "none); the country file gives its country, continent and CQ zone (empty: "
                        "Debian's cty.dat).",
                        "Locator :", "Country File :", "Browse", "Rig And Rotator",
                        "Hamlib's NET rigctl and NET rotctl reach them through rigctld and "
                        "rotctld, shared with your other programs. A port is host:port or a serial "
                        "device (empty: the model's own).",
                        "Rig :", "Rig Port :", "Rotator :", "Rotator Port :", "Log",
                        "Your ADIF log tells which spots you need (Do I Need This?); empty: no "
                        "log. A spot worked but not confirmed by a ticked kind of confirmation is "
                        "marked as such.",
                        "Browse", "Confirmed by :", "QSL card", "LoTW", "eQSL"});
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
        const QString cty = QStringLiteral("/usr/share/hamradio-files/cty.dat");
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
        const QByteArray cty = "/usr/share/hamradio-files/cty.dat";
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
                                 "RIGPORT", "ROTMODEL", "ROTPORT", "LOGFILE", "CONFIRMEDBY"}));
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
            type(counterText(*showTab(sheet, BeaconTab), "beaconMinutes"), QStringLiteral("5"));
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
            station.session().spotList().addSpot(makeSpot(call, "14025.0"), SpotSource::Announced);
        DxListWindow &list = *station.desk->dxList();
        list.setAgeLimits(30, 0); // the test spots' fixed date, shown whatever the clock says
        list.showNewSpots();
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
    // again.
    void spotCommandsFollowTheDevices()
    {
        Station station;
        station.session().spotList().addSpot(makeSpot("JA1ABC", "14025.0"), SpotSource::Announced);
        DxListWindow &list = *station.desk->dxList();
        list.setAgeLimits(30, 0); // the test spots' fixed date, shown whatever the clock says
        list.showNewSpots();
        list.view()->setCurrentIndex(list.model().index(0, 0));
        QAction *tune = station.desk->actions().setTrcvrFreq;
        QAction *rotate = station.desk->actions().rotateAntenna;
        QVERIFY(tune->isEnabled());
        QVERIFY(rotate->isEnabled());
        const auto choose = [&](const char *name, int model) {
            station.properties([&](PropertiesSheet &sheet) {
                chooseModel(*showTab(sheet, StationTab), name, model);
                press(sheet, QDialogButtonBox::Ok);
            });
        };
        choose("rigModel", 0);
        QVERIFY(!tune->isEnabled());
        QVERIFY(rotate->isEnabled());
        choose("rotatorModel", 0);
        QVERIFY(!rotate->isEnabled());
        choose("rigModel", 1);
        QVERIFY(tune->isEnabled());
        QCOMPARE(station.session().homeStation().settings().rigModel, 1);
    }
};

QTEST_MAIN(TestStationPage)
#include "tst_stationpage.moc"
