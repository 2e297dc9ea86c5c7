#pragma once
// The custom colours of one colour button's chooser, kept for the whole run: a grey ramp until the
// operator changes them in the chooser. Owned by the desk (one table per colour button of the
// Options page) and lent to the page each time the Properties sheet is built.
#include <QColor>
#include <QRgb>

#include <array>
#include <optional>

class QWidget;

class CustomColours
{
public:
    static constexpr int Count = 16;

    CustomColours();

    // Runs the colour chooser over the owner with this table and the initial colour. The operator's
    // changes to the table are kept whatever the outcome; the chosen colour only when the chooser
    // was closed with OK.
    std::optional<QColor> choose(const QColor &initial, QWidget *owner);

private:
    std::array<QRgb, Count> table_{};
};

// One table for each colour button of the Options page.
struct ColourTables {
    CustomColours header;
    CustomColours mine;
};
