#pragma once
// Paints the DX list's cells: the style's panel (selection, the need colour), then the text in the
// colour and alignment the model gives, cut with an ellipsis where the column is too narrow (at the
// start in the "GMT" column, so the time stays). The shaped texts are kept between paints: a list
// that scrolls or takes new rows ten times a second paints the same few hundred texts again and
// again, and shaping them anew would be most of its work. Used by DxListWindow's view.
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

private:
    // The shaped text, kept until the font changes or too many texts were kept.
    const QStaticText &shaped(const QString &text, const QFont &font) const;

    mutable QHash<QString, QStaticText> texts_;
    mutable QFont font_;
};
