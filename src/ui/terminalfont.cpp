#include "terminalfont.h"

#include "numtext.h"
#include "settings.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cstdlib>

namespace terminalfont {
namespace {

int pixelsOr(int pixels, const IntKey &key)
{
    return pixels >= -MaxPixels && pixels <= MaxPixels ? pixels : key.defaultValue;
}

} // namespace

FontDescription read(const Settings &settings)
{
    FontDescription font;
    font.height = pixelsOr(settings.read(keys::FontHeight), keys::FontHeight);
    font.width = pixelsOr(settings.read(keys::FontWidth), keys::FontWidth);
    font.charSet = static_cast<quint8>(settings.read(keys::FontSet));
    font.faceName = QString::fromLatin1(settings.read(keys::FontName));
    font.underline = static_cast<quint8>(settings.read(keys::FontUnderline));
    font.strikeOut = static_cast<quint8>(settings.read(keys::FontStrikeOut));
    font.italic = static_cast<quint8>(settings.read(keys::FontItalic));
    font.weight = settings.read(keys::FontBold);
    font.escapement = settings.read(keys::FontEscapement);
    return font;
}

void write(Settings &settings, const FontDescription &font)
{
    const auto number = [](int value) { return QByteArray::number(value); };
    settings.write(keys::FontHeight, number(font.height));
    settings.write(keys::FontWidth, number(font.width));
    settings.write(keys::FontSet, number(font.charSet));
    settings.write(keys::FontName,
                   cutToBuffer(font.faceName.toLatin1(), keys::FontName.bufferSize));
    settings.write(keys::FontItalic, number(font.italic));
    settings.write(keys::FontStrikeOut, number(font.strikeOut));
    settings.write(keys::FontUnderline, number(font.underline));
    settings.write(keys::FontBold, number(font.weight));
    settings.write(keys::FontEscapement, number(font.escapement));
}

QFont toQFont(const FontDescription &font)
{
    QFont result = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontDatabase::hasFamily(font.faceName))
        result.setFamily(font.faceName);
    // Qt sizes fonts by their em height, which is the character height of the negative rule. A
    // cell height includes the internal leading, so the em size is scaled down by the ratio the
    // face itself shows at that size.
    const int height = pixelsOr(font.height, keys::FontHeight);
    if (height < 0) {
        result.setPixelSize(-height);
    } else if (height > 0) {
        result.setPixelSize(height);
        const qreal cell = QFontMetricsF(result).height();
        if (cell > 0)
            result.setPixelSize(std::max(1, qRound(height * height / cell)));
    }
    // A width asks for that average character width; Qt can only stretch the face horizontally,
    // so the stretch factor is the asked width over the face's own average width.
    const int width = pixelsOr(font.width, keys::FontWidth);
    if (width != 0) {
        const qreal natural = QFontMetricsF(result).averageCharWidth();
        if (natural > 0)
            result.setStretch(std::clamp(qRound(100.0 * std::abs(width) / natural), 1, 4000));
    }
    if (font.weight != 0)
        result.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    result.setItalic(font.italic != 0);
    result.setUnderline(font.underline != 0);
    result.setStrikeOut(font.strikeOut != 0);
    // Escapement (rotated text) has no use in a terminal; it is kept in the description only.
    return result;
}

QFont dialogFont(const QFont &current)
{
    QFont offered = current;
    const QFontInfo shown(current);
    offered.setFamily(shown.family());
    offered.setPointSize(std::max(1, qRound(shown.pointSizeF())));
    // The style the face is drawn in; failing that, the first of the same weight and slant (the
    // database calls an oblique style upright, so the slant is read from the name as well).
    const QStringList styles = QFontDatabase::styles(shown.family());
    if (styles.contains(shown.styleName())) {
        offered.setStyleName(shown.styleName());
        return offered;
    }
    for (const QString &style : styles) {
        const bool slanted = QFontDatabase::italic(shown.family(), style) ||
                             style.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
                             style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive);
        if (QFontDatabase::weight(shown.family(), style) == shown.weight() &&
            slanted == shown.italic()) {
            offered.setStyleName(style);
            break;
        }
    }
    return offered;
}

FontDescription fromChosen(const QFont &chosen, const QFont &offered,
                           const FontDescription &current, int dpi)
{
    FontDescription font = current;
    if (chosen.family() != offered.family())
        font.faceName = chosen.family();
    if (chosen.pointSize() != offered.pointSize() || chosen.pixelSize() != offered.pixelSize()) {
        font.height = chosen.pixelSize() > 0 ? -chosen.pixelSize()
                                             : -qRound(chosen.pointSizeF() * dpi / 72.0);
        font.width = 0;
    }
    if (chosen.weight() != offered.weight())
        font.weight = chosen.weight();
    if (chosen.italic() != offered.italic())
        font.italic = chosen.italic() ? 1 : 0;
    if (chosen.underline() != offered.underline())
        font.underline = chosen.underline() ? 1 : 0;
    if (chosen.strikeOut() != offered.strikeOut())
        font.strikeOut = chosen.strikeOut() ? 1 : 0;
    return font;
}

int pointsFromHeight(int height, int dpi)
{
    if (dpi <= 0)
        return 0;
    return qRound(std::abs(double(pixelsOr(height, keys::FontHeight))) * 72.0 / dpi);
}

FontDescription comboChoice(const QList<FontDescription> &table, const FontDescription &current,
                            const QString &faceText, const QString &sizeText, int dpi)
{
    const QString face = faceText.left(39);
    FontDescription font = current;
    if (!table.isEmpty()) {
        const auto match = std::find_if(table.begin(), table.end(), [&](const auto &entry) {
            return entry.faceName.startsWith(face, Qt::CaseSensitive);
        });
        font = match != table.end() ? *match : table.first();
    }
    font.italic = font.underline = font.strikeOut = 0;
    font.weight = 400;
    font.escapement = 0;
    const int size = atoiPrefix(sizeText.left(8).toLatin1());
    font.height = -qRound(static_cast<double>(size) * dpi / 72.0);
    // Half the height would squeeze a scalable face: the natural width, unless one was asked for.
    font.width = current.width != 0 && current.height != 0
                     ? qRound(double(current.width) * font.height / current.height)
                     : 0;
    return font;
}

} // namespace terminalfont
