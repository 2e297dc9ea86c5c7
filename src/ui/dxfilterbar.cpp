#include "dxfilterbar.h"

#include "callpattern.h"
#include "windowtexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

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
    calls_->setMinimumWidth(calls_->fontMetrics().horizontalAdvance(calls_->placeholderText()) +
                            24);
    layout->addWidget(calls_, 1);
    connect(skimmers_, &QCheckBox::toggled, this, &DxFilterBar::takeFromWidgets);
    layout->addWidget(skimmers_);
    layout->addSpacing(6);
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

QSize DxFilterBar::sizeHint() const
{
    return strip_->sizeHint();
}

QSize DxFilterBar::minimumSizeHint() const
{
    return {0, strip_->minimumSizeHint().height()};
}

void DxFilterBar::resizeEvent(QResizeEvent *)
{
    // Never narrower than its parts: what does not fit is cut off, nothing overlaps.
    strip_->setGeometry(0, 0, std::max(width(), strip_->minimumSizeHint().width()), height());
}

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
    showing_ = false;
}

QAbstractButton *DxFilterBar::bandButton(int band) const
{
    return band >= 0 && std::size_t(band) < bands_.size() ? bands_[std::size_t(band)] : nullptr;
}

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
    if (next == filter_)
        return;
    filter_ = next;
    emit filterChanged(filter_);
}
