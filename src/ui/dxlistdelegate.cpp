#include "dxlistdelegate.h"

#include "spotorder.h"

#include <QApplication>
#include <QPainter>

namespace {

// Enough for every text on a large screen several times over; beyond it the cache starts again.
constexpr qsizetype MaxTexts = 4096;

} // namespace

const QStaticText &DxListDelegate::shaped(const QString &text, const QFont &font) const
{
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

void DxListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyleOptionViewItem panel = option;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>())
        panel.backgroundBrush = background.value<QBrush>();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    QColor ink = option.palette.color(group, QPalette::Text);
    if (option.state & QStyle::State_Selected) {
        ink = option.palette.color(group, QPalette::HighlightedText);
    } else {
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (foreground.canConvert<QColor>())
            ink = foreground.value<QColor>();
    }
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = option.rect.adjusted(margin, 0, -margin, 0);
    if (room.width() <= 0)
        return;
    const Qt::Alignment alignment =
        index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;

    const QStaticText *line = &shaped(text, option.font);
    QStaticText elided;
    if (line->size().width() > room.width()) {
        const Qt::TextElideMode mode =
            index.column() == spotorder::Time ? Qt::ElideLeft : Qt::ElideRight;
        elided = QStaticText(option.fontMetrics.elidedText(text, mode, room.width()));
        elided.setTextFormat(Qt::PlainText);
        elided.prepare(QTransform(), option.font);
        line = &elided;
    }
    const QSizeF size = line->size();
    const qreal x =
        alignment & Qt::AlignRight ? room.right() + 1 - size.width() : qreal(room.left());
    const qreal y = room.top() + (room.height() - size.height()) / 2;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(ink);
    painter->setClipRect(option.rect);
    painter->drawStaticText(QPointF(x, y), *line);
    painter->restore();
}
