#include "toolbarcombobox.h"

ToolbarComboBox::ToolbarComboBox(int id, QWidget *parent) : QComboBox(parent), id_(id)
{
    // Only the operator's choice is a command; the program filling or selecting entries is not,
    // so start-up never changes the font.
    connect(this, &QComboBox::activated, this, [this] { emit command(id_); });
}
