/*
 * Builds the Alerts page in three groups: the call and country watch fields, one check box with a
 * limits field for each need, and the sound file with the quiet minutes. setUpPage fills the
 * fields from AlertSettings::read. refusal runs each field through watchtext::parseEntries before
 * anything is stored. store rebuilds the whole watch list from the fields, calls first, then
 * countries, then needs, and writes it with the sound and the quiet time as one AlertSettings.
 */
#include "alertspage.h"

#include "alertsettings.h"
#include "counterfield.h"
#include "settings.h"
#include "windowtexts.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using Kind = WatchEntry::Kind;

QByteArray fieldBytes(const QLineEdit *field)
{
    // Trimmed and taken as Latin-1, the form every parse on this page works on.
    return field->text().trimmed().toLatin1();
}

// The first entry of a field that cannot be watched; empty when all can.
QByteArray firstBad(Kind kind, const QLineEdit *field)
{
    QByteArray bad;
    watchtext::parseEntries(kind, fieldBytes(field), &bad);
    return bad;
}

// Takes the text between the first '[' and the last character; for "NEWBAND[abc]", size 12, open
// is 7 and mid(8, 3) gives "abc". With no bracket the result is empty.
QString limitsOf(const WatchEntry &entry)
{
    const QByteArray text = watchtext::entryText(entry);
    const qsizetype open = text.indexOf('[');
    return open < 0 ? QString() : QString::fromLatin1(text.mid(open + 1, text.size() - open - 2));
}

} // namespace

// The quiet counter steps only up to MaxQuietMinutes, but typing reaches 9999, so refusal has to
// turn away a typed value above the step maximum.
AlertsPage::AlertsPage(Settings &settings, QWidget *parent)
    : PropertiesPage(settings, parent), calls_(new QLineEdit(this)),
      countries_(new QLineEdit(this)), sound_(new QLineEdit(this)),
      quiet_(new CounterField(AlertSettings::MaxQuietMinutes, 9999, this))
{
    calls_->setObjectName(QStringLiteral("alertCalls"));
    limitTo(calls_, keys::AlertCalls);
    countries_->setObjectName(QStringLiteral("alertCountries"));
    limitTo(countries_, keys::AlertCountries);
    sound_->setObjectName(QStringLiteral("alertSound"));
    limitTo(sound_, keys::AlertSound);
    quiet_->setObjectName(QStringLiteral("quietMinutes"));

    QGroupBox *watch = noteGroup(windowtexts::WatchGroup, windowtexts::WatchNote);
    auto *watchForm = new QFormLayout;
    watchForm->addRow(labelFor(windowtexts::AlertCallsLabel, calls_), calls_);
    watchForm->addRow(labelFor(windowtexts::AlertCountriesLabel, countries_), countries_);
    gridOf(watch)->addLayout(watchForm, 1, 0, 1, 2);

    QGroupBox *needs = noteGroup(windowtexts::AlertNeedsGroup, windowtexts::AlertNeedsNote);
    const struct {
        const char *text;
        const char *word;
        const char *name;
    } needRows[] = {{windowtexts::AlertNewCountry, "NEWCOUNTRY", "NewCountry"},
                    {windowtexts::AlertNewBand, "NEWBAND", "NewBand"},
                    {windowtexts::AlertNewMode, "NEWMODE", "NewMode"}};
    QGridLayout *needGrid = gridOf(needs);
    // Each limits field is enabled only while its box is checked; word matches need entries when
    // the page is read and builds them when it is stored.
    for (int i = 0; i < 3; ++i) {
        auto *chosen = new QCheckBox(latin1(needRows[i].text), needs);
        chosen->setObjectName(QStringLiteral("alert") + latin1(needRows[i].name));
        auto *limits = new QLineEdit(needs);
        limits->setObjectName(QStringLiteral("limits") + latin1(needRows[i].name));
        limits->setPlaceholderText(latin1(windowtexts::AlertLimitsHint));
        limits->setMaxLength(64);
        limits->setEnabled(false);
        connect(chosen, &QCheckBox::toggled, limits, &QLineEdit::setEnabled);
        needGrid->addWidget(chosen, 1 + i, 0);
        needGrid->addWidget(limits, 1 + i, 1);
        needs_[i] = NeedRow{chosen, limits, needRows[i].word};
    }
    // The limits take the room the boxes leave.
    needGrid->setColumnStretch(1, 1);

    QGroupBox *sound = noteGroup(windowtexts::AlertSoundGroup, windowtexts::AlertSoundNote);
    addFileRow(sound, sound_, windowtexts::AlertSoundChooserTitle,
               QStringLiteral("browseAlertSound"), Browse::FromField,
               windowtexts::SoundFileFilters);
    auto *quietRow = new QFormLayout;
    quietRow->addRow(labelFor(windowtexts::AlertQuietLabel, quiet_), quiet_);
    // The quiet row goes on the row after the file row that addFileRow just added, across both
    // columns.
    gridOf(sound)->addLayout(quietRow, gridOf(sound)->rowCount(), 0, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(watch);
    layout->addWidget(needs);
    layout->addWidget(sound);
    layout->addStretch();
}

QString AlertsPage::title() const
{
    return latin1(windowtexts::AlertsPageTitle);
}

void AlertsPage::setUpPage()
{
    // Read as the session reads them, so the page shows what is in use (entries that could not
    // be read are gone).
    const AlertSettings alerts = AlertSettings::read(settings_);
    const std::vector<WatchEntry> &entries = alerts.watch.entries;
    calls_->setText(QString::fromLatin1(watchtext::listText(Kind::Call, entries)));
    countries_->setText(QString::fromLatin1(watchtext::listText(Kind::Country, entries)));
    // Only need entries touch the check boxes; a need with no entry keeps its box unchecked. If
    // the same word appears twice, the later entry's limits win.
    for (const WatchEntry &e : entries) {
        if (e.kind != Kind::Need)
            continue;
        for (const NeedRow &row : needs_) {
            if (e.text == row.word) {
                row.chosen->setChecked(true);
                row.limits->setText(limitsOf(e));
            }
        }
    }
    sound_->setText(QString::fromLocal8Bit(alerts.soundFile));
    // Seconds are shown as whole minutes: 150 seconds shows 2.
    quiet_->setValue(alerts.quietSeconds / 60);
}

QByteArray AlertsPage::needEntry(const NeedRow &row)
{
    if (!row.chosen->isChecked())
        return {};
    const QByteArray limits = fieldBytes(row.limits);
    // For the word NEWBAND with limits abc, the entry is NEWBAND[abc]; with empty limits it is the
    // bare word.
    return limits.isEmpty() ? QByteArray(row.word) : row.word + ('[' + limits + ']');
}

std::optional<PropertiesPage::Refusal> AlertsPage::refusal() const
{
    const auto entryRefused = [](const char *label, const QByteArray &bad, QWidget *field) {
        QString name = latin1(label);
        name.chop(2); // " :"
        return Refusal{latin1(windowtexts::AlertEntryRefused).arg(name, QString::fromLatin1(bad)),
                       field};
    };
    // Checks run in page order (calls, countries, needs, quiet, sound), and only the first problem
    // is returned, together with the field it concerns.
    if (const QByteArray bad = firstBad(Kind::Call, calls_); !bad.isEmpty())
        return entryRefused(windowtexts::AlertCallsLabel, bad, calls_);
    if (const QByteArray bad = firstBad(Kind::Country, countries_); !bad.isEmpty())
        return entryRefused(windowtexts::AlertCountriesLabel, bad, countries_);
    for (const NeedRow &row : needs_) {
        QByteArray bad;
        const QByteArray entry = needEntry(row);
        // An unchecked need gives an empty entry and is never refused; the comma operator parses
        // first, then tests what the parse left in bad.
        if (!entry.isEmpty() && (watchtext::parseEntries(Kind::Need, entry, &bad), !bad.isEmpty()))
            return Refusal{latin1(windowtexts::AlertLimitsRefused)
                               .arg(row.chosen->text(), row.limits->text().trimmed()),
                           row.limits};
    }
    if (quiet_->value() > AlertSettings::MaxQuietMinutes)
        return Refusal{latin1(windowtexts::AlertQuietRefused).arg(quiet_->value()), quiet_};
    const QString sound = sound_->text().trimmed();
    // An empty sound path is allowed; a set one must name an existing regular file.
    if (!sound.isEmpty() && !QFileInfo(sound).isFile())
        return Refusal{latin1(windowtexts::AlertSoundRefused).arg(sound), sound_};
    return std::nullopt;
}

void AlertsPage::store()
{
    // The settings start empty, so the written list holds only what the fields now say.
    AlertSettings alerts;
    std::vector<WatchEntry> &entries = alerts.watch.entries;
    for (WatchEntry &e : watchtext::parseEntries(Kind::Call, fieldBytes(calls_)))
        entries.push_back(std::move(e));
    for (WatchEntry &e : watchtext::parseEntries(Kind::Country, fieldBytes(countries_)))
        entries.push_back(std::move(e));
    for (const NeedRow &row : needs_) {
        for (WatchEntry &e : watchtext::parseEntries(Kind::Need, needEntry(row)))
            entries.push_back(std::move(e));
    }
    alerts.soundFile = valueFor(keys::AlertSound, sound_->text().trimmed());
    // Minutes go back to seconds, so 2 minutes stores 120; any remainder read earlier is lost.
    alerts.quietSeconds = quiet_->value() * 60;
    alerts.write(settings_);
}
