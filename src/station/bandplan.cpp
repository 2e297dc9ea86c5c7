/*
 * A fixed band table drives band lookup by frequency or ADIF name and the guess of a spot's mode.
 * The guess tries mode words in the comment first, then the FT8 and FT4 dial windows, then the
 * band's CW and phone segments. A second table gives each Mode its display name and award class,
 * while ADIF mode strings are classed from a list of phone names. Every lookup is a linear scan of
 * a small constant array.
 */
#include "bandplan.h"

#include "asciitext.h"

namespace bandplan {
namespace {

// Edges in kHz. cwTop: end of the CW segment; phoneFrom: start of the phone segment (0: no
// phone on this band); lower sideband below 10 MHz except on 60 m.
struct Band {
    const char *name;
    double low;
    double high;
    double cwTop;
    double phoneFrom;
};

// A band's number is its position here, so reordering rows changes what bandOf and bandNamed
// return.
constexpr Band bands[] = {
    {"2190m", 135.7, 137.8, 137.8, 0},
    {"630m", 472, 479, 479, 0},
    {"160m", 1800, 2000, 1838, 1843},
    {"80m", 3500, 4000, 3570, 3600},
    {"60m", 5060, 5450, 5354, 5354},
    {"40m", 7000, 7300, 7040, 7060},
    {"30m", 10100, 10150, 10150, 0},
    {"20m", 14000, 14350, 14070, 14100},
    {"17m", 18068, 18168, 18095, 18110},
    {"15m", 21000, 21450, 21070, 21150},
    {"12m", 24890, 24990, 24915, 24930},
    {"10m", 28000, 29700, 28070, 28300},
    {"6m", 50000, 54000, 50100, 50100},
    {"4m", 70000, 71000, 70100, 70100},
    {"2m", 144000, 148000, 144150, 144150},
    {"1.25m", 222000, 225000, 222150, 222150},
    {"70cm", 420000, 450000, 432150, 432150},
    {"33cm", 902000, 928000, 902100, 902100},
    {"23cm", 1240000, 1300000, 1296150, 1296150},
};

// Dial frequencies of the FT8 and FT4 calling channels; a spot up to 3 kHz above one is on it.
constexpr double ft8Dials[] = {1840,  3573,  5357,  7074,  10136, 14074,
                               18100, 21074, 24915, 28074, 50313, 144174};
constexpr double ft4Dials[] = {3575.5, 7047.5, 10140, 14080, 18104,
                               21140,  24919,  28180, 50318, 144170};

template <std::size_t N> bool onChannel(const double (&dials)[N], double kHz)
{
    for (double dial : dials) {
        // The window is inclusive: the 14074 dial covers 14074 to 14077 kHz.
        if (kHz >= dial && kHz <= dial + 3)
            return true;
    }
    return false;
}

bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

struct Word {
    const char *text;
    Mode mode;
};

// Words of spot comments that name the mode (skimmers write "CW 12 dB 25 WPM", "RTTY 45 BPS").
// Not "AM": comments use it for the time of day.
constexpr Word modeWords[] = {
    {"CW", Mode::Cw},     {"WPM", Mode::Cw},     {"FT8", Mode::Ft8},   {"FT4", Mode::Ft4},
    {"RTTY", Mode::Rtty}, {"BPS", Mode::Rtty},   {"SSB", Mode::Ssb},   {"USB", Mode::Ssb},
    {"LSB", Mode::Ssb},   {"PSK", Mode::Psk},    {"PSK31", Mode::Psk}, {"PSK63", Mode::Psk},
    {"BPSK", Mode::Psk},  {"BPSK31", Mode::Psk}, {"FM", Mode::Fm},
};

Mode modeFromComment(QByteArrayView comment)
{
    qsizetype i = 0;
    while (i < comment.size()) {
        // The comment is split into runs of ASCII letters and digits, and the first run that is a
        // mode word wins: "RTTY then CW" gives Rtty.
        while (i < comment.size() && !isWordChar(comment[i]))
            ++i;
        const qsizetype start = i;
        while (i < comment.size() && isWordChar(comment[i]))
            ++i;
        const QByteArrayView word = comment.sliced(start, i - start);
        for (const Word &w : modeWords) {
            if (asciitext::isWord(word, w.text))
                return w.mode;
        }
    }
    return Mode::Unknown;
}

struct ModeInfo {
    const char *name;
    Mode mode;
    ModeClass modeClass;
};

// The first row is the fallback for a mode not listed.
constexpr ModeInfo modeInfos[] = {
    {"", Mode::Unknown, ModeClass::Unknown}, {"CW", Mode::Cw, ModeClass::Cw},
    {"SSB", Mode::Ssb, ModeClass::Phone},    {"FT8", Mode::Ft8, ModeClass::Digital},
    {"FT4", Mode::Ft4, ModeClass::Digital},  {"RTTY", Mode::Rtty, ModeClass::Digital},
    {"PSK", Mode::Psk, ModeClass::Digital},  {"AM", Mode::Am, ModeClass::Phone},
    {"FM", Mode::Fm, ModeClass::Phone},
};

const ModeInfo &infoOf(Mode mode)
{
    for (const ModeInfo &info : modeInfos) {
        if (info.mode == mode)
            return info;
    }
    return modeInfos[0];
}

} // namespace

int bandOf(double kHz)
{
    for (int i = 0; i < bandCount(); ++i) {
        // Both edges are inclusive; the bands do not overlap, so at most one matches.
        if (kHz >= bands[i].low && kHz <= bands[i].high)
            return i;
    }
    return NoBand;
}

int bandCount()
{
    return int(std::size(bands));
}

Edges bandEdges(int band)
{
    if (band < 0 || band >= bandCount())
        return {};
    return {bands[band].low, bands[band].high};
}

QByteArrayView bandName(int band)
{
    return band >= 0 && band < bandCount() ? QByteArrayView(bands[band].name) : QByteArrayView();
}

int bandNamed(QByteArrayView adifBand)
{
    adifBand = adifBand.trimmed();
    for (int i = 0; i < bandCount(); ++i) {
        if (asciitext::isWord(adifBand, bands[i].name))
            return i;
    }
    return NoBand;
}

Mode spotMode(double kHz, QByteArrayView comment)
{
    // 14074 with no mode word is Ft8, 14030 is Cw (below cwTop 14070), 14200 is Ssb and 14090 is
    // Unknown. On 30m cwTop is the band's top edge, so outside the digital windows every frequency
    // there is Cw.
    const Mode said = modeFromComment(comment);
    if (said != Mode::Unknown)
        return said;
    if (onChannel(ft8Dials, kHz))
        return Mode::Ft8;
    if (onChannel(ft4Dials, kHz))
        return Mode::Ft4;
    const int band = bandOf(kHz);
    if (band == NoBand)
        return Mode::Unknown;
    const Band &b = bands[band];
    if (kHz < b.cwTop)
        return Mode::Cw;
    if (b.phoneFrom > 0 && kHz >= b.phoneFrom)
        return Mode::Ssb;
    return Mode::Unknown;
}

QByteArrayView rigMode(Mode mode, double kHz)
{
    switch (mode) {
    case Mode::Cw:
        return "CW";
    case Mode::Ssb:
        // Lower sideband below 10 MHz, except the 60 m channels, which are upper sideband.
        return kHz < 10000 && !(kHz >= 5060 && kHz <= 5450) ? "LSB" : "USB";
    case Mode::Ft8:
    case Mode::Ft4:
    case Mode::Psk:
        // FT8, FT4 and PSK all set the rig to the same mode name.
        return "PKTUSB";
    case Mode::Rtty:
        return "RTTY";
    case Mode::Am:
        return "AM";
    case Mode::Fm:
        return "FM";
    case Mode::Unknown:
        break;
    }
    return {};
}

QByteArrayView modeName(Mode mode)
{
    return infoOf(mode).name;
}

ModeClass classOf(Mode mode)
{
    return infoOf(mode).modeClass;
}

ModeClass adifModeClass(QByteArrayView mode)
{
    mode = mode.trimmed();
    if (mode.isEmpty())
        return ModeClass::Unknown;
    if (asciitext::isWord(mode, "CW"))
        return ModeClass::Cw;
    // Voice and pictures count as phone; every other mode is a digital one.
    static const char *const phone[] = {"SSB", "USB",          "LSB",  "AM",
                                        "FM",  "DIGITALVOICE", "SSTV", "ATV"};
    for (const char *p : phone) {
        if (asciitext::isWord(mode, p))
            return ModeClass::Phone;
    }
    // Any name not listed, such as "FT8", "MFSK" or "RTTY", counts as digital.
    return ModeClass::Digital;
}

QByteArrayView className(ModeClass modeClass)
{
    switch (modeClass) {
    case ModeClass::Cw:
        return "CW";
    case ModeClass::Phone:
        return "phone";
    case ModeClass::Digital:
        return "digital";
    case ModeClass::Unknown:
        break;
    }
    return {};
}

} // namespace bandplan
