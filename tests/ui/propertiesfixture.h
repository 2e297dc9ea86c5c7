#pragma once
// What the Properties tests share: a desk over a settings file that records every key written, on
// a fake clock, with the sheet opened through the desk's Properties command; the operator's ways
// of working the sheet (showing a tab, typing key by key, pressing a button); an operator's file
// with comments and unknown keys; and the checks that every page runs the same way (its texts,
// what a field stores, the minute counters, Browse).
#include "counterfield.h"
#include "desk.h"
#include "fakes.h"
#include "inifile.h"
#include "modal.h"
#include "propertiespage.h"
#include "propertiessheet.h"
#include "session.h"
#include "settle.h"
#include "textpane.h"

#include <QAbstractButton>
#include <QAction>
#include <QColor>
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
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <array>
#include <functional>
#include <memory>
#include <optional>

enum Tab { BeaconTab, RadioTab, ScriptsTab, OptionsTab, StationTab, AlertsTab };
inline constexpr Tab AllTabs[] = {BeaconTab,  RadioTab,   ScriptsTab,
                                  OptionsTab, StationTab, AlertsTab};

inline QString latin1(const char *text)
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
        desk->actions().properties->trigger();
    }
};

template <typename W> W *child(QWidget &parent, const char *name)
{
    auto *w = parent.findChild<W *>(latin1(name));
    if (!w)
        QTest::qFail(name, __FILE__, __LINE__);
    return w;
}

inline PropertiesPage *showTab(PropertiesSheet &sheet, Tab tab)
{
    sheet.tabs().setCurrentIndex(tab);
    return sheet.pages().at(tab);
}

inline void press(PropertiesSheet &sheet, QDialogButtonBox::StandardButton which)
{
    sheet.buttons().button(which)->click();
}

// Types into a field the way the operator does: all selected, then key by key through the field's
// validator.
inline void type(QLineEdit *field, const QString &text)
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

inline QLineEdit *counterText(QWidget &page, const char *name)
{
    return child<CounterField>(page, name)->findChild<QLineEdit *>();
}

inline QByteArray withValues(QByteArray content, const QList<std::array<const char *, 3>> &values)
{
    for (const auto &[section, key, value] : values)
        content = IniFile::withValue(content, section, key, value);
    return content;
}

// Chooses a model by its number in one of the Station page's model lists.
inline void chooseModel(QWidget &page, const char *list, int model)
{
    auto *models = child<QComboBox>(page, list);
    const int entry = models->findData(model);
    QVERIFY2(entry >= 0, list);
    models->setCurrentIndex(entry);
}

inline QColor colourOfBlock(const TextPane &pane, int block)
{
    const QTextBlock b = pane.document()->findBlockByNumber(block);
    return b.begin().fragment().charFormat().foreground().color();
}

// An operator's file: comments, blank lines and keys this program does not know, in every section
// the sheet writes.
inline const QByteArray OperatorsFile = "; my station\r\n"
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

// Every group, note, label, button and box of a page, spelled as operators know them.
inline void checkPageTexts(Tab tab, QStringList texts)
{
    Station station;
    station.properties([&](PropertiesSheet &sheet) {
        QWidget *page = showTab(sheet, tab);
        QStringList shown;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (auto *group = qobject_cast<QGroupBox *>(w))
                shown << group->title();
            else if (auto *label = qobject_cast<QLabel *>(w))
                shown << label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w);
                     button && !button->text().isEmpty()) // not a table's corner button
                shown << button->text();
        }
        shown.sort();
        texts.sort();
        QCOMPARE(shown, texts);
    });
}

// A minute field (the page's counter) typed into and stepped, then OK: what it shows and what the
// key holds.
inline void checkMinuteField(Tab tab, const QString &typed, int steps, int shown,
                             const QByteArray &section, const QByteArray &key,
                             const QByteArray &stored)
{
    Station station;
    station.properties([&](PropertiesSheet &sheet) {
        QWidget *page = showTab(sheet, tab);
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
    QCOMPARE(station.settings.readString(section, key, "", 15), stored);
}

// A text field typed into, then OK: what its key holds.
inline void checkFieldStores(Tab tab, const char *field, const QString &typed,
                             const QByteArray &section, const QByteArray &key,
                             const QByteArray &stored)
{
    Station station;
    station.properties([&](PropertiesSheet &sheet) {
        type(child<QLineEdit>(*showTab(sheet, tab), field), typed);
        press(sheet, QDialogButtonBox::Ok);
    });
    QCOMPARE(station.settings.readString(section, key, "", 1000), stored);
}

// Browse next to a script or beacon field: Qt's open-file dialog titled for the field, with the
// four filters (script files first); the chosen file's full path goes into the field, which stays
// as it was when none was chosen (or the path is longer than the settings keep), and the current
// directory stays. choice: 0 cancel, 1 a file, 2 a file with a too long path.
inline void checkBrowse(Tab tab, const char *button, const char *field, const QString &title,
                        int choice, const QByteArray &section, const QByteArray &key)
{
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
    QString before;
    const QByteArray storedBefore = station.settings.readString(section, key, "", 260);
    station.properties([&](PropertiesSheet &sheet) {
        QWidget *page = showTab(sheet, tab);
        before = child<QLineEdit>(*page, field)->text();
        QVERIFY(!before.isEmpty());
        whenShown<QFileDialog>([&](QFileDialog &chooser) {
            QCOMPARE(chooser.windowTitle(), title);
            QCOMPARE(chooser.nameFilters(),
                     (QStringList{"Script Files (*.SCR)", "DOC Files (*.DOC)", "All Files (*.*)",
                                  "Text Files (*.txt)"}));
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
        child<QPushButton>(*page, button)->click();
        QCOMPARE(child<QLineEdit>(*page, field)->text(), choice == 1 ? chosen : before);
        press(sheet, QDialogButtonBox::Ok);
    });
    QCOMPARE(QDir::currentPath(), cwd);
    // A field left as it was is written as it stood or, on a page that writes back only what the
    // operator changed, not at all.
    const QByteArray stored = station.settings.readString(section, key, "", 260);
    if (choice == 1)
        QCOMPARE(stored, QFile::encodeName(chosen));
    else
        QVERIFY2(stored == QFile::encodeName(before) || stored == storedBefore, stored.constData());
}
