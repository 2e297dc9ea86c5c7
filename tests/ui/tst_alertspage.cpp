// The Properties sheet's Alerts page, worked as an operator would: its texts, the watch list, the
// needs with their limits, the sound with Browse and the quiet time typed in and stored as the
// [ALERTS] keys (and taken by the session at once), the file's values shown, and entries that
// cannot be watched refused on OK with the sheet left open and nothing stored.
#include "alerter.h"
#include "propertiesfixture.h"

#include <QCheckBox>

namespace {

// child fails the test if the page has no such field, so a renamed widget shows up as a failure
// here.
QLineEdit *field(QWidget &page, const char *name)
{
    return child<QLineEdit>(page, name);
}

// Ticks the needs named by letters ("CBM": country, band, mode) and types their limits.
void chooseNeeds(QWidget &page, const QByteArray &needs, const QStringList &limits)
{
    // The three lists run in the same order as the letters "CBM", so boxes[i], fields[i] and
    // "CBM"[i] all name the same need.
    const char *boxes[] = {"alertNewCountry", "alertNewBand", "alertNewMode"};
    const char *fields[] = {"limitsNewCountry", "limitsNewBand", "limitsNewMode"};
    for (int i = 0; i < 3; ++i) {
        auto *box = child<QCheckBox>(page, boxes[i]);
        // On the box itself: the check box is as wide as its column, its text only at the left.
        if (box->isChecked() != needs.contains("CBM"[i]))
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        // A need's limits field is enabled only while its box is ticked. This is checked after any
        // click.
        QCOMPARE(field(page, fields[i])->isEnabled(), box->isChecked());
        // Limits past the end of the list leave the field as it is; an empty limit is still typed,
        // which clears the field.
        if (box->isChecked() && i < limits.size())
            type(field(page, fields[i]), limits[i]);
    }
}

} // namespace

class TestAlertsPage : public QObject
{
    Q_OBJECT

private slots:
    // Both lists are sorted before they are compared, so the order of the widgets on the page does
    // not matter.
    void texts()
    {
        checkPageTexts(
            AlertsTab,
            {"Watch List",
             "Calls with wildcards (3Y0*, */P) separated by commas; countries by name or prefix "
             "separated by semicolons. Limit an entry to bands and modes in brackets: "
             "VP8PJ[20m 17m CW].",
             "Calls :", "Countries :", "Needs",
             "Alert for what your log needs, on the bands and in the modes given (empty: all).",
             "New country", "New band", "New mode", "Sound And Quiet Time",
             "A WAV file played for each alert (empty: the program's own). One call on one band "
             "alerts once within the quiet time.",
             "Browse", "Quiet Minutes (0: Every Spot) :"});
    }

    void typedAndStored_data()
    {
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("countries");
        QTest::addColumn<QByteArray>("needs");
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<QString>("quiet");
        QTest::addColumn<QByteArrayList>("stored"); // CALLS, COUNTRIES, NEEDS, QUIETMINUTES
        // Typed "3y0*, vp8pj[20m cw]" is stored as "3Y0*,VP8PJ[20m CW]": calls and modes become
        // upper case, the band keeps "20m", and the space after the comma is dropped. Country
        // names keep their case, and the space after the semicolon is dropped.
        QTest::newRow("calls and countries with limits")
            << "3y0*, vp8pj[20m cw]"
            << "South Georgia Island; JA[15m]" << QByteArray() << QStringList() << "10"
            << QByteArrayList{"3Y0*,VP8PJ[20m CW]", "South Georgia Island;JA[15m]", "", "10"};
        // Needs "CB" with limits {"", "6m 2m ft8"} leave the country unlimited and limit the band,
        // which gives "NEWCOUNTRY,NEWBAND[6m 2m FT8]". The file's NEWMODE is unticked because
        // there is no "M".
        QTest::newRow("needs, one limited")
            << ""
            << "" << QByteArray("CB") << QStringList{"", "6m 2m ft8"} << "0"
            << QByteArrayList{"", "", "NEWCOUNTRY,NEWBAND[6m 2m FT8]", "0"};
        QTest::newRow("all three needs, a day's quiet")
            << "K1ABC"
            << "" << QByteArray("CBM") << QStringList{"CW", "", "20m"} << "1440"
            << QByteArrayList{"K1ABC", "", "NEWCOUNTRY[CW],NEWBAND,NEWMODE[20m]", "1440"};
        // Empty fields overwrite the file's CALLS=OLD1 and NEEDS=NEWMODE with empty values.
        QTest::newRow("emptied") << ""
                                 << "" << QByteArray() << QStringList() << "5"
                                 << QByteArrayList{"", "", "", "5"};
    }
    void typedAndStored()
    {
        QFETCH(QString, calls);
        QFETCH(QString, countries);
        QFETCH(QByteArray, needs);
        QFETCH(QStringList, limits);
        QFETCH(QString, quiet);
        QFETCH(QByteArrayList, stored);
        // The file starts with a call and a need in place, so every row must replace them or clear
        // them.
        Station station("[ALERTS]\nCALLS=OLD1\nNEEDS=NEWMODE\n");
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, AlertsTab);
            type(field(*page, "alertCalls"), calls);
            type(field(*page, "alertCountries"), countries);
            chooseNeeds(*page, needs, limits);
            type(counterText(*page, "quietMinutes"), quiet);
            press(sheet, QDialogButtonBox::Ok);
            // When every entry is accepted, OK closes the sheet.
            QVERIFY(!sheet.isVisible());
        });
        QCOMPARE(station.settings.read(keys::AlertCalls), stored[0]);
        QCOMPARE(station.settings.read(keys::AlertCountries), stored[1]);
        QCOMPARE(station.settings.read(keys::AlertNeeds), stored[2]);
        QCOMPARE(station.settings.readString("ALERTS", "QUIETMINUTES", "", 16), stored[3]);
        // Taken by the session at once.
        QCOMPARE(station.session().alerter().settings(), AlertSettings::read(station.settings));
        // Minutes are held as seconds: 1440 becomes 86400.
        QCOMPARE(station.session().alerter().settings().quietSeconds, stored[3].toInt() * 60);
    }

    // The page shows the file as the session reads it: what cannot be read is gone.
    void showsTheFile()
    {
        // BAD<CALL>, the WORKED need and QUIETMINUTES=abc cannot be read. The page therefore shows
        // VP8PJ[20m] alone, only the New band need, and the counter's 10.
        Station station("[ALERTS]\nCALLS=vp8pj[20m],BAD<CALL>\nCOUNTRIES=Japan;Bouvet[6m]\n"
                        "NEEDS=NEWBAND[6m FT8],WORKED\nSOUND=/x/bell.wav\nQUIETMINUTES=abc\n");
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, AlertsTab);
            QCOMPARE(field(*page, "alertCalls")->text(), QStringLiteral("VP8PJ[20m]"));
            QCOMPARE(field(*page, "alertCountries")->text(), QStringLiteral("Japan;Bouvet[6m]"));
            QVERIFY(!child<QCheckBox>(*page, "alertNewCountry")->isChecked());
            QVERIFY(child<QCheckBox>(*page, "alertNewBand")->isChecked());
            QCOMPARE(field(*page, "limitsNewBand")->text(), QStringLiteral("6m FT8"));
            QVERIFY(!child<QCheckBox>(*page, "alertNewMode")->isChecked());
            QCOMPARE(field(*page, "alertSound")->text(), QStringLiteral("/x/bell.wav"));
            QCOMPARE(counterText(*page, "quietMinutes")->text(), QStringLiteral("10"));
            // Cancel leaves the file unwritten.
            press(sheet, QDialogButtonBox::Cancel);
        });
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        // Each message names the field, quotes the entry and then says what it takes.
        QTest::newRow("a call with a sign no call has")
            << QByteArray("alertCalls") << "VP8PJ, K1<AB>"
            << "Calls: \"K1<AB>\" cannot be watched.\nWrite a call with wildcards or a country, "
               "and limits as known bands and modes in brackets, for example VP8PJ[20m CW].";
        QTest::newRow("an unknown band")
            << QByteArray("alertCalls") << "VP8PJ[30cm]"
            << "Calls: \"VP8PJ[30cm]\" cannot be watched.\nWrite a call with wildcards or a "
               "country, and limits as known bands and modes in brackets, for example "
               "VP8PJ[20m CW].";
        QTest::newRow("a country's brackets left open")
            << QByteArray("alertCountries") << "Japan[15m"
            << "Countries: \"Japan[15m\" cannot be watched.\nWrite a call with wildcards or a "
               "country, and limits as known bands and modes in brackets, for example "
               "VP8PJ[20m CW].";
        QTest::newRow("a need's limits")
            << QByteArray("limitsNewBand") << "6m SSTV"
            << "New band: \"6m SSTV\" are no bands and modes.\nWrite band and mode names, for "
               "example 20m 6m CW.";
        // 1441 is one minute more than the 1440 in a day.
        QTest::newRow("quiet time beyond a day") << QByteArray("quietMinutes") << "1441"
                                                 << "Quiet Minutes: 1441 is more than a day.\n"
                                                    "Enter 0 to 1440 minutes.";
        QTest::newRow("sound that is no file")
            << QByteArray("alertSound") << "/nonexistent/bell.wav"
            << "Alert Sound: \"/nonexistent/bell.wav\" is no file.\nChoose a WAV file, or leave "
               "the field empty.";
    }
    void refused()
    {
        QFETCH(QByteArray, fieldName);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        Station station(OperatorsFile);
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, AlertsTab);
            QLineEdit *edit = nullptr;
            // The quiet minutes are typed into the line edit inside the counter.
            if (fieldName == "quietMinutes") {
                edit = counterText(*page, "quietMinutes");
            } else {
                // The limits field takes typing only while its box is ticked, so New band is
                // ticked first.
                if (fieldName == "limitsNewBand")
                    chooseNeeds(*page, "B", {});
                edit = field(*page, fieldName.constData());
            }
            type(edit, typed);
            // The sheet is moved to another tab before OK, so the check below shows that the
            // refusal brings the Alerts tab back.
            showTab(sheet, BeaconTab);
            QString shown;
            // The handler is set before OK because the refusal opens its message box while press
            // is still running.
            whenShown<QMessageBox>([&](QMessageBox &box) {
                shown = box.text();
                box.accept();
            });
            press(sheet, QDialogButtonBox::Ok);
            QCOMPARE(shown, said);
            QVERIFY(sheet.isVisible());
            QCOMPARE(sheet.tabs().currentIndex(), int(AlertsTab));
            // No key at all is written, not even the other pages' keys, and the file keeps every
            // byte of the operator's comments and unknown keys.
            QVERIFY(station.settings.written.isEmpty());
            QCOMPARE(station.file(), std::optional(OperatorsFile));
            // The refusal left the sheet open, so Cancel closes it.
            press(sheet, QDialogButtonBox::Cancel);
        });
    }

    // Browse for the sound: the chosen WAV's path goes into the field and is stored.
    void browseForTheSound()
    {
        // The WAV only has to exist for the dialog to choose it; it stays empty.
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath(QStringLiteral("bell.wav"));
        QFile wav(chosen);
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.close();
        Station station;
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, AlertsTab);
            whenShown<QFileDialog>([&](QFileDialog &chooser) {
                QCOMPARE(chooser.windowTitle(), QStringLiteral("Alert Sound"));
                // The sound's chooser has two filters of its own, not the four the script and
                // beacon Browse buttons use.
                QCOMPARE(chooser.nameFilters(),
                         (QStringList{"Sound Files (*.wav)", "All Files (*)"}));
                chooser.selectFile(chosen);
                static_cast<QDialog &>(chooser).accept();
            });
            child<QPushButton>(*page, "browseAlertSound")->click();
            QCOMPARE(field(*page, "alertSound")->text(), chosen);
            press(sheet, QDialogButtonBox::Ok);
        });
        // The path is stored in the file system's encoding, and the alerter takes it as soon as OK
        // is pressed.
        QCOMPARE(station.settings.read(keys::AlertSound), QFile::encodeName(chosen));
        QCOMPARE(station.session().alerter().soundFile(), QFile::encodeName(chosen));
    }
};

// QTEST_MAIN starts a widget application, which the sheet and its dialogs need.
QTEST_MAIN(TestAlertsPage)
#include "tst_alertspage.moc"
