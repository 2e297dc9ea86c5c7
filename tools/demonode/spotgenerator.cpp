/*
 * Builds demo spots from a counter: each call to next takes the next index and derives band,
 * frequency, DX call, spotter and comment from it through fixed tables, so every run gives the
 * same sequence. dxDeLine and listingLine lay a spot out as fixed-column text, with padTo keeping
 * the columns.
 */
#include "spotgenerator.h"

#include <array>

namespace {

// Pads with spaces up to column, or adds one space when the line already reaches it, so a long
// field never runs into the next.
void padTo(QByteArray &line, qsizetype column)
{
    if (line.size() < column)
        line.append(column - line.size(), ' ');
    else
        line += ' ';
}

struct Band {
    int lowKhz;
    int widthKhz;
};

constexpr std::array<Band, 8> bands{{{1820, 25},
                                     {3500, 60},
                                     {7000, 40},
                                     {10100, 30},
                                     {14000, 90},
                                     {18068, 40},
                                     {21000, 120},
                                     {28000, 300}}};
constexpr std::array<const char *, 12> prefixes{"JA", "VK", "ZL",  "PY",  "LU", "ZS",
                                                "VU", "9M", "KH6", "VP8", "TF", "OX"};
constexpr std::array<const char *, 10> spotters{"G0AAA", "DL1ABC", "W3LPL-2",    "F5XYZ",  "I2ABC",
                                                "OH2BH", "K1TTT",  "EA8/DL1ABC", "SM5AAA", "VE7CC"};
constexpr std::array<const char *, 8> comments{"CQ TEST",   "cw 599",     "tnx QSO",   "up 2",
                                               "loud here", "FT8 -12 dB", "QSX 14027", ""};

} // namespace

QByteArray dxDeLine(const DemoSpot &spot)
{
    QByteArray line = "DX de " + spot.spotter + ':';
    // Right-aligns the frequency to end at index 24: "14025.0" has 7 bytes, so the line is padded
    // to 17 first.
    padTo(line, 24 - spot.frequency.size());
    line += spot.frequency;
    padTo(line, 26);
    line += spot.dxCall;
    padTo(line, 39);
    line += spot.comment.left(30);
    padTo(line, 70);
    line += spot.time.toString(QStringLiteral("HHmm")).toLatin1() + "Z\a\a\r\n";
    return line;
}

QByteArray listingLine(const DemoSpot &spot)
{
    QByteArray line = spot.frequency.rightJustified(9) + "  " + spot.dxCall.leftJustified(12) +
                      ' ' + spot.time.toString(QStringLiteral("d-MMM-yyyy HHmm")).toLatin1() +
                      "Z " + spot.comment.leftJustified(30, ' ', true) + " <" + spot.spotter +
                      ">\r\n";
    return line;
}

DemoSpot SpotGenerator::next(const QDateTime &now)
{
    const quint64 i = n_++;
    const Band &band = bands[i % bands.size()];
    // Example: i = 4 picks 14000 kHz, 90 kHz wide; 4 * 7919 = 31676, and 31676 % 900 = 176 tenths,
    // giving "14017.6".
    const int tenths = int((i * 7919) % quint64(band.widthKhz * 10));
    DemoSpot spot;
    spot.frequency =
        QByteArray::number(band.lowKhz + tenths / 10) + '.' + QByteArray::number(tenths % 10);
    // Prefix, digit and a suffix counted in letters: every spot of a run has its own call.
    QByteArray suffix;
    // The suffix is i / 12 written in base 26 with letters; for i = 4 it is "A", and the call
    // becomes "LU" + '5' + "A" = "LU5A".
    quint64 s = i / prefixes.size();
    do {
        suffix.prepend(char('A' + s % 26));
        s /= 26;
    } while (s > 0);
    spot.dxCall = QByteArray(prefixes[i % prefixes.size()]) + char('1' + i % 9) + suffix;
    // The spotter changes every third spot and the comment every fifth.
    spot.spotter = spotters[(i / 3) % spotters.size()];
    spot.comment = comments[(i / 5) % comments.size()];
    spot.time = now;
    return spot;
}
