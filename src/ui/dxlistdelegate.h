#pragma once
// Paints the DX list's cells: the style's panel (selection, the need colour), then the text in the
// colour and alignment the model gives, cut with an ellipsis where the column is too narrow (at the
// start in the "GMT" column, so the time stays). The shaped texts are kept between paints: a list
// that scrolls or takes new rows ten times a second paints the same few hundred texts again and
// again, and shaping them anew would be most of its work. Used by DxListWindow's view, which draws
// its plain rows itself with drawText() and leaves the selected and current ones to paint().
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

class DxListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // The style's height (asked once per font: every cell of the list has one line of one font)
    // and the text's width with the style's margins.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Draws a cell's text with the painter's font in `ink`, inside the cell's margins, cut to fit.
    void drawText(QPainter *painter, const QRect &cell, const QString &text, int column,
                  Qt::Alignment alignment, const QColor &ink, const QFontMetrics &metrics,
                  const QWidget *widget) const;

private:
    // The shaped text, kept until the font changes or too many texts were kept.
    const QStaticText &shaped(const QString &text, const QFont &font) const;
    static int margin(const QWidget *widget);

    mutable QHash<QString, QStaticText> texts_;
    mutable QFont font_;
    // What the style adds to a line of text, for the font in sizeFont_; -1: not asked yet.
    mutable QFont sizeFont_;
    mutable int lineHeight_ = -1;
    mutable int extraWidth_ = 0;
    mutable int emptyWidth_ = -1;
};
