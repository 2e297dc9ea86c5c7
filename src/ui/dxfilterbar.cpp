/*
 * Builds the filter bar's widgets in one row on an inner strip and keeps a SpotFilter in step with
 * them. Each widget change runs takeFromWidgets, which rebuilds the filter from the band buttons,
 * the calls field, the skimmer box and each list's ticked single-value items, and emits
 * filterChanged only when the result differs from the last one. setFilter goes the other way: it
 * pushes a filter into the widgets with showing_ set, so their own signals do not echo it back.
 * Each list is a Choice: a tool button with a menu of checkable items, plus a pair of function
 * pointers that read and write its bits in one SpotFilter field; showChoice ticks the items and
 * writes the button text.
 */
#include "dxfilterbar.h"

#include "callpattern.h"
#include "windowtexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

// calls_ and skimmers_ take strip_ as their parent, which works because strip_ is declared before
// them in the class and so is built first.
DxFilterBar::DxFilterBar(QWidget *parent)
    : QWidget(parent), strip_(new QWidget(this)), calls_(new QLineEdit(strip_)),
      skimmers_(new QCheckBox(QString::fromLatin1(windowtexts::HideSkimmerSpots), strip_))
{
    // The list keeps the width the operator gave it: a narrow window clips the bar at the right
    // rather than growing for it, so the calls and the skimmer box come first and the bands of
    // the highest frequencies are the ones cut off.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(strip_);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(1);
    calls_->setPlaceholderText(QString::fromLatin1(windowtexts::FilterCallsHint));
    calls_->setToolTip(QString::fromLatin1(windowtexts::FilterCallsHint));
    calls_->setClearButtonEnabled(true);
    calls_->setMaxLength(200);
    connect(calls_, &QLineEdit::textChanged, this, &DxFilterBar::takeFromWidgets);
    // At least as wide as its whole placeholder text plus 24 pixels.
    calls_->setMinimumWidth(calls_->fontMetrics().horizontalAdvance(calls_->placeholderText()) +
                            24);
    // Stretch 1: the field takes whatever width the strip's other widgets leave over.
    layout->addWidget(calls_, 1);
    connect(skimmers_, &QCheckBox::toggled, this, &DxFilterBar::takeFromWidgets);
    layout->addWidget(skimmers_);
    layout->addSpacing(6);

    using Values = std::vector<std::pair<QString, quint64>>;
    // A value's bit is 1 shifted by its enum number, so a mode's bit in the filter is its Mode
    // value.
    Values modes;
    for (int m = int(bandplan::Mode::Cw); m <= int(bandplan::Mode::Fm); ++m)
        modes.push_back(
            {QString::fromLatin1(bandplan::modeName(bandplan::Mode(m))), quint64(1) << m});
    Values continentNames;
    for (int c = 0; c < continents::Count; ++c)
        continentNames.push_back({QString::fromLatin1(continents::name(c)), quint64(1) << c});
    // Zones count from 1, so zone 1 is bit 1 and bit 0 is never set; zone 5, for example, is bit 5
    // (0x20).
    Values zones;
    for (int z = 1; z <= SpotFilter::MaxCqZone; ++z)
        zones.push_back({QString::number(z), quint64(1) << z});
    // The first need item carries three bits at once; addList, showChoice and takeFromWidgets
    // treat an item with more than one bit as a shortcut that ticks its values, never as a value
    // of its own.
    const auto bit = [](Need need) { return quint64(1) << int(need); };
    const Values needs{
        {QString::fromLatin1(windowtexts::AnyNeed),
         bit(Need::NewCountry) | bit(Need::NewBand) | bit(Need::NewMode)},
        {QString::fromLatin1(windowtexts::NeedChoices[int(Need::NewCountry)]),
         bit(Need::NewCountry)},
        {QString::fromLatin1(windowtexts::NeedChoices[int(Need::NewBand)]), bit(Need::NewBand)},
        {QString::fromLatin1(windowtexts::NeedChoices[int(Need::NewMode)]), bit(Need::NewMode)},
        {QString::fromLatin1(windowtexts::NeedChoices[int(Need::Worked)]), bit(Need::Worked)}};
    // The lists must be added in the order of List, since listButton indexes lists_ by it. Each
    // setter narrows the bits to its field's width.
    addList(
        windowtexts::FilterModes, windowtexts::FilterModesTip, modes,
        [](const SpotFilter &f) { return quint64(f.modes); },
        [](SpotFilter &f, quint64 b) { f.modes = quint32(b); });
    addList(
        windowtexts::FilterDxContinents, windowtexts::FilterDxContinentsTip, continentNames,
        [](const SpotFilter &f) { return quint64(f.dxContinents); },
        [](SpotFilter &f, quint64 b) { f.dxContinents = quint8(b); });
    addList(
        windowtexts::FilterSpotterContinents, windowtexts::FilterSpotterContinentsTip,
        continentNames, [](const SpotFilter &f) { return quint64(f.spotterContinents); },
        [](SpotFilter &f, quint64 b) { f.spotterContinents = quint8(b); });
    addList(
        windowtexts::FilterCqZones, windowtexts::FilterCqZonesTip, zones,
        [](const SpotFilter &f) { return f.cqZones; },
        [](SpotFilter &f, quint64 b) { f.cqZones = b; });
    addList(
        windowtexts::FilterNeeds, windowtexts::FilterNeedsTip, needs,
        [](const SpotFilter &f) { return quint64(f.needs); },
        [](SpotFilter &f, quint64 b) { f.needs = quint8(b); });
    for (const Choice &choice : lists_)
        layout->addWidget(choice.button);
    layout->addSpacing(6);
    // A band's position in bands_ is its band number and its bit in filter.bands.
    for (int band = 0; band < bandplan::bandCount(); ++band) {
        auto *button = new QToolButton(strip_);
        button->setText(QString::fromLatin1(bandplan::bandName(band)));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::toggled, this, &DxFilterBar::takeFromWidgets);
        layout->addWidget(button);
        bands_.push_back(button);
    }
}

// The full strip's width, so a layout that has room gives the bar all of it.
QSize DxFilterBar::sizeHint() const
{
    return strip_->sizeHint();
}

// Width 0 lets a narrow window shrink the bar; resizeEvent then clips the strip instead.
QSize DxFilterBar::minimumSizeHint() const
{
    return {0, strip_->minimumSizeHint().height()};
}

void DxFilterBar::resizeEvent(QResizeEvent *)
{
    // Never narrower than its parts at their own widths: what does not fit is cut off at the
    // right, nothing is squeezed or overlaps.
    strip_->setGeometry(0, 0, std::max(width(), strip_->sizeHint().width()), height());
}

// showing_ stays true throughout, so the toggled and textChanged signals these setters raise reach
// takeFromWidgets and return at once.
void DxFilterBar::setFilter(const SpotFilter &filter)
{
    filter_ = filter;
    showing_ = true;
    for (std::size_t band = 0; band < bands_.size(); ++band)
        bands_[band]->setChecked((filter.bands >> band) & 1);
    // The field keeps what the operator typed as long as it names the same patterns.
    if (callpattern::parseList(calls_->text().toLatin1()) != filter.calls)
        calls_->setText(QString::fromLatin1(callpattern::joinList(filter.calls)));
    skimmers_->setChecked(filter.hideSkimmers);
    // showChoice saves and restores showing_, so it is still true after each call here.
    for (Choice &choice : lists_)
        showChoice(choice, choice.get(filter));
    showing_ = false;
}

// The lambdas look their Choice up by index in lists_ instead of capturing it, because the Choice
// is copied into the vector and later push_backs may move it.
void DxFilterBar::addList(const char *label, const char *tip,
                          const std::vector<std::pair<QString, quint64>> &values,
                          quint64 (*get)(const SpotFilter &), void (*set)(SpotFilter &, quint64))
{
    Choice choice{new QToolButton(strip_), QString::fromLatin1(label), {}, get, set};
    choice.button->setToolTip(QString::fromLatin1(tip));
    choice.button->setPopupMode(QToolButton::InstantPopup);
    choice.button->setAutoRaise(true);
    choice.button->setFocusPolicy(Qt::NoFocus);
    auto *menu = new QMenu(choice.button);
    // The position this Choice will take once pushed at the end.
    const std::size_t index = lists_.size();
    // "Show all" clears every tick, which leaves an empty set that the button shows with the
    // FilterAny text.
    connect(menu->addAction(QString::fromLatin1(windowtexts::FilterShowAll)), &QAction::triggered,
            this, [this, index] {
                showChoice(lists_[index], 0);
                takeFromWidgets();
            });
    menu->addSeparator();
    for (const auto &value : values) {
        const QString &name = value.first;
        const quint64 bits = value.second;
        QAction *item = menu->addAction(name);
        item->setCheckable(true);
        connect(item, &QAction::toggled, this, [this, index, bits](bool on) {
            // Ticks set by showChoice or setFilter must not be read back as operator choices.
            if (showing_)
                return;
            // An item for several values ticks or clears them all.
            if (qPopulationCount(bits) > 1) {
                Choice &c = lists_[index];
                quint64 chosen = 0;
                for (const Item &i : c.items) {
                    if (qPopulationCount(i.bits) == 1 && i.action->isChecked())
                        chosen |= i.bits;
                }
                showChoice(c, on ? chosen | bits : chosen & ~bits);
            }
            // A single-value item is read straight from its tick; takeFromWidgets then reshows the
            // list, so the three-bit item ticks itself once all its values are ticked one by one.
            takeFromWidgets();
        });
        choice.items.push_back({item, bits, name});
    }
    choice.button->setMenu(menu);
    lists_.push_back(choice);
    // A new list starts with nothing ticked.
    showChoice(lists_.back(), 0);
}

// An item is ticked only when every one of its bits is set, so a shortcut item shows ticked only
// with all its values; only single-value names go into the button text.
void DxFilterBar::showChoice(Choice &choice, quint64 bits)
{
    const bool wasShowing = showing_;
    showing_ = true;
    QStringList names;
    for (const Item &item : choice.items) {
        item.action->setChecked((bits & item.bits) == item.bits);
        if (qPopulationCount(item.bits) == 1 && (bits & item.bits))
            names << item.name;
    }
    showing_ = wasShowing;
    // Compact: a long choice shows its first values and how many more.
    constexpr qsizetype Shown = 3;
    QString text = names.isEmpty() ? QString::fromLatin1(windowtexts::FilterAny)
                                   : names.mid(0, Shown).join(u',');
    if (names.size() > Shown)
        text += QStringLiteral(",+%1").arg(names.size() - Shown);
    choice.button->setText(choice.label + QStringLiteral(": ") + text);
}

// Valid only for the five List values, since lists_ holds exactly one Choice per addList call.
QToolButton *DxFilterBar::listButton(List list) const
{
    return lists_[std::size_t(list)].button;
}

// Out of range, including negative, gives nullptr.
QAbstractButton *DxFilterBar::bandButton(int band) const
{
    return band >= 0 && std::size_t(band) < bands_.size() ? bands_[std::size_t(band)] : nullptr;
}

// Starts from filter_ so fields of SpotFilter the bar has no widget for carry over unchanged.
void DxFilterBar::takeFromWidgets()
{
    if (showing_)
        return;
    SpotFilter next = filter_;
    next.bands = 0;
    for (std::size_t band = 0; band < bands_.size(); ++band) {
        if (bands_[band]->isChecked())
            next.bands |= quint64(1) << band;
    }
    next.calls = callpattern::parseList(calls_->text().toLatin1());
    next.hideSkimmers = skimmers_->isChecked();
    // Only single-value items count; a shortcut item's tick adds nothing here, and showChoice then
    // brings its tick in line with its values.
    for (Choice &choice : lists_) {
        quint64 bits = 0;
        for (const Item &item : choice.items) {
            if (qPopulationCount(item.bits) == 1 && item.action->isChecked())
                bits |= item.bits;
        }
        choice.set(next, bits);
        showChoice(choice, bits);
    }
    // Nothing is emitted when the widgets name the filter already held, for example "Show all" on
    // a list with nothing ticked.
    if (next == filter_)
        return;
    filter_ = next;
    emit filterChanged(filter_);
}
