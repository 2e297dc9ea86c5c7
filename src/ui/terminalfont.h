#pragma once
// The terminal font as the [FONTS] keys describe it, its mapping onto QFont and back, and the rule
// of the toolbar's face and size lists. Pure functions: the desk and tests call them.
#include <QFont>
#include <QList>
#include <QString>

class Settings;

// The fields of the platform's logical-font record that the [FONTS] keys hold. Heights follow the
// platform's sign rule: positive is the character cell height in pixels, negative is minus the
// character (em) height in pixels, 0 the default size.
struct FontDescription {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int weight = 0; // 0 default, 400 normal, 700 bold
    quint8 italic = 0;
    quint8 underline = 0;
    quint8 strikeOut = 0;
    quint8 charSet = 0;
    QString faceName;
    bool operator==(const FontDescription &) const = default;
};

namespace terminalfont {

// A height or width further from zero than this is no terminal font but a damaged file: the key's
// default stands in for it.
inline constexpr int MaxPixels = 512;

FontDescription read(const Settings &settings);
// All nine keys, in the order HEIGHT, WIDTH, SET, NAME, ITALIC, STRIKEOUT, UNDERLINE, BOLD,
// ESCAPEMENT.
void write(Settings &settings, const FontDescription &font);

// The font to draw with. A face this machine does not have falls back to the platform's
// fixed-pitch font, so the terminal keeps its columns.
QFont toQFont(const FontDescription &font);
// The font the font dialog starts from: the face really drawn (not an alias or a name this
// machine lacks), its style by name (faces without a "Regular" style would otherwise open on
// another one) and its size in whole points, as the dialog shows sizes.
QFont dialogFont(const QFont &current);
// What the font dialog chose, as a description. Only what the operator changed against the font
// the dialog was offered is taken over; everything else, character set and escapement included,
// stays as the current description has it, so OK without a change changes nothing.
FontDescription fromChosen(const QFont &chosen, const QFont &offered,
                           const FontDescription &current, int dpi);

// Size in points shown in the size list: |height| x 72 / dpi, rounded.
int pointsFromHeight(int height, int dpi);
// The toolbar lists' choice: the first table entry whose name begins with the face text (entry 0
// when none does, the current face when the table is empty), at the size text's points, plain,
// in the face's natural width unless the current font asks for a width, which then keeps its
// proportion to the height.
FontDescription comboChoice(const QList<FontDescription> &table, const FontDescription &current,
                            const QString &faceText, const QString &sizeText, int dpi);

} // namespace terminalfont
