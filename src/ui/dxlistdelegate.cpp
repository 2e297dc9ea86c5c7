/*
 * Paints and sizes the DX list's cells. Shaped texts are cached per text for one font in texts_;
 * paint draws the style's panel with the model's background, picks the ink, and hands the text to
 * drawText, which uses the cached shape or, when it is too wide, a freshly elided one. sizeHint
 * asks the style only once per font and derives other cells' sizes from the cached shapes.
 */
#include "dxlistdelegate.h"

#include "spotorder.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

namespace {

// Enough for every text on a large screen several times over; beyond it the cache starts again.
constexpr qsizetype MaxTexts = 4096;

// Without a widget, the application's style.
QStyle *styleOf(const QWidget *widget)
{
    return widget ? widget->style() : QApplication::style();
}

} // namespace

// The cache is keyed on the text alone; a call with another font empties it first. The returned
// reference holds only until the next call, which may clear or grow the hash.
const QStaticText &DxListDelegate::shaped(const QString &text, const QFont &font) const
{
    // The check comes before inserting, so the cache holds at most MaxTexts + 1 texts before it is
    // emptied.
    if (font != font_ || texts_.size() > MaxTexts) {
        texts_.clear();
        font_ = font;
    }
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        QStaticText prepared(text);
        prepared.setTextFormat(Qt::PlainText);
        prepared.setPerformanceHint(QStaticText::AggressiveCaching);
        prepared.prepare(QTransform(), font);
        it = texts_.insert(text, prepared);
    }
    return *it;
}

// The style's focus frame margin plus one pixel, left and right of the text.
int DxListDelegate::margin(const QWidget *widget)
{
    return styleOf(widget)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

void DxListDelegate::drawText(QPainter *painter, const QRect &cell, const QString &text, int column,
                              Qt::Alignment alignment, const QColor &ink,
                              const QFontMetrics &metrics, const QWidget *widget) const
{
    if (text.isEmpty())
        return;
    const int m = margin(widget);
    const QRect room = cell.adjusted(m, 0, -m, 0);
    if (room.width() <= 0)
        return;
    // The metrics passed in must be those of the painter's font, or the elided text will not fit
    // the cached widths.
    const QStaticText *line = &shaped(text, painter->font());
    QStaticText elided;
    // An elided text is shaped anew on each paint and never cached, since its width depends on the
    // column's width.
    if (line->size().width() > room.width()) {
        const Qt::TextElideMode mode = column == spotorder::Time ? Qt::ElideLeft : Qt::ElideRight;
        elided = QStaticText(metrics.elidedText(text, mode, room.width()));
        elided.setTextFormat(Qt::PlainText);
        elided.prepare(QTransform(), painter->font());
        line = &elided;
    }
    const QSizeF size = line->size();
    // QRect::right() is left + width - 1, hence the +1: with room from 10, width 100, a 30-wide
    // text starts at 80 and ends at 110, the room's edge.
    const qreal x =
        alignment & Qt::AlignRight ? room.right() + 1 - size.width() : qreal(room.left());
    const qreal y = room.top() + (room.height() - size.height()) / 2;
    if (painter->pen().color() != ink)
        painter->setPen(ink);
    painter->drawStaticText(QPointF(x, y), *line);
}

// The option is copied so the model's background can go into the panel without changing the
// caller's option.
void DxListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyleOptionViewItem panel = option;
    const QWidget *widget = option.widget;
    QStyle *style = styleOf(widget);
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>())
        panel.backgroundBrush = background.value<QBrush>();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    // Disabled wins over everything, then active against inactive window.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    QColor ink = option.palette.color(group, QPalette::Text);
    // Selected cells ignore the model's foreground so the text reads on the highlight.
    if (option.state & QStyle::State_Selected) {
        ink = option.palette.color(group, QPalette::HighlightedText);
    } else {
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (foreground.canConvert<QColor>())
            ink = foreground.value<QColor>();
    }
    // Only the horizontal part is used; drawText always centres vertically.
    const Qt::Alignment alignment =
        index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    // Font and clip are restored so the next cell starts from the painter's state as it was.
    painter->save();
    painter->setFont(option.font);
    painter->setClipRect(option.rect);
    drawText(painter, option.rect, text, index.column(), alignment, ink, option.fontMetrics,
             widget);
    painter->restore();
}

// A text's width is its cached shape rounded up plus extraWidth_, the style's margins measured
// once: a style answer of 58 for a text 40 wide gives 18, so a later text 73.2 wide gets 74 + 18 =
// 92.
QSize DxListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The style's own answer lays the text out with a full text layout, for every column, at
    // every layout of the rows: ten times a second under a flood. It is asked once per font, with
    // a text and without.
    const QString text = index.data(Qt::DisplayRole).toString();
    // Any font change throws the measured values away.
    if (option.font != sizeFont_) {
        sizeFont_ = option.font;
        lineHeight_ = -1;
        emptyWidth_ = -1;
    }
    // An empty cell first seen before any text still returns the style's whole answer, since the
    // line height is not known yet.
    if (text.isEmpty()) {
        if (emptyWidth_ < 0 || lineHeight_ < 0) {
            const QSize styled = QStyledItemDelegate::sizeHint(option, index);
            emptyWidth_ = styled.width();
            return lineHeight_ < 0 ? styled : QSize(emptyWidth_, lineHeight_);
        }
        return {emptyWidth_, lineHeight_};
    }
    const int width = int(std::ceil(shaped(text, option.font).size().width()));
    if (lineHeight_ < 0) {
        const QSize styled = QStyledItemDelegate::sizeHint(option, index);
        lineHeight_ = styled.height();
        extraWidth_ = styled.width() - width;
        return styled;
    }
    return {width + extraWidth_, lineHeight_};
}
