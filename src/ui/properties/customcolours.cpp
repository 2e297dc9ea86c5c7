#include "customcolours.h"

#include <QColorDialog>

CustomColours::CustomColours()
{
    table_[0] = qRgb(1, 1, 1);
    for (int k = 1; k < Count; ++k)
        table_[k] = qRgb(k * 0x10, k * 0x10, k * 0x10);
}

std::optional<QColor> CustomColours::choose(const QColor &initial, QWidget *owner)
{
    // Qt keeps one table for all its colour choosers: this button's table is lent to it for the
    // time the chooser is open.
    for (int i = 0; i < Count; ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgb(table_[i]));
    QColorDialog dialog(initial, owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < Count; ++i)
        table_[i] = QColorDialog::customColor(i).rgb();
    if (!chosen)
        return std::nullopt;
    return dialog.selectedColor();
}
