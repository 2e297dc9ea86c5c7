/*
 * Reads a skimmer comment word by word: the first word must name a mode, the next one or two words
 * a whole number of decibels, and an optional number and unit after that give the speed. The
 * comment is cut into at most six words at blanks, which bounds all the later indexing.
 * readDecibels advances a shared word index, and read then uses it to find the speed. The
 * spotter's call is checked and stripped separately by its trailing mark.
 */
#include "skimmerspot.h"

#include "asciitext.h"

#include <array>

namespace skimmerspot {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The comment cut into words at blanks; only the first few matter.
struct Words {
    std::array<QByteArrayView, 6> word;
    int count = 0;
};

Words firstWords(QByteArrayView text)
{
    Words words;
    qsizetype i = 0;
    // Words past the sixth are never looked at, and an all-blank text gives a count of 0.
    while (words.count < int(words.word.size())) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i == text.size())
            break;
        const qsizetype start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        words.word[std::size_t(words.count++)] = text.sliced(start, i - start);
    }
    return words;
}

// A whole number of at most four digits with an optional sign; false for anything else.
bool readNumber(QByteArrayView text, int &value)
{
    bool negative = false;
    if (!text.isEmpty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text = text.sliced(1);
    }
    // Four digits at most keep the value within plus or minus 9999, so n cannot overflow, and a
    // lone sign is rejected.
    if (text.isEmpty() || text.size() > 4)
        return false;
    int n = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return false;
        n = n * 10 + (c - '0');
    }
    value = negative ? -n : n;
    return true;
}

// The skimmers' mode words; PSK is written with its speed ("PSK31").
bandplan::Mode skimmerMode(QByteArrayView word)
{
    struct Name {
        const char *text;
        bandplan::Mode mode;
    };
    static constexpr Name names[] = {
        {"CW", bandplan::Mode::Cw},      {"FT8", bandplan::Mode::Ft8},
        {"FT4", bandplan::Mode::Ft4},    {"RTTY", bandplan::Mode::Rtty},
        {"PSK31", bandplan::Mode::Psk},  {"PSK63", bandplan::Mode::Psk},
        {"PSK125", bandplan::Mode::Psk}, {"BPSK", bandplan::Mode::Psk},
    };
    for (const Name &name : names) {
        if (asciitext::isWord(word, name.text))
            return name.mode;
    }
    return bandplan::Mode::Unknown;
}

// "24 dB" as two words or "24dB" as one; advances past what it read.
bool readDecibels(const Words &words, int &at, int &snr)
{
    if (at >= words.count)
        return false;
    const QByteArrayView word = words.word[std::size_t(at)];
    // A size above 2 leaves at least one character for the number, so a bare "dB" is not read as
    // one.
    if (word.size() > 2 && asciitext::isWord(word.last(2), "dB"))
        return readNumber(word.chopped(2), snr) && (++at, true);
    if (at + 1 < words.count && asciitext::isWord(words.word[std::size_t(at + 1)], "dB") &&
        readNumber(word, snr)) {
        at += 2;
        return true;
    }
    return false;
}

} // namespace

bool isSkimmerCall(QByteArrayView spotter)
{
    return spotter.trimmed().endsWith("-#");
}

QByteArrayView spotterCall(QByteArrayView spotter)
{
    spotter = spotter.trimmed();
    const qsizetype dash = spotter.lastIndexOf('-');
    // With no dash, or with a dash only in front, the call is left as it stands.
    if (dash <= 0)
        return spotter;
    const QByteArrayView mark = spotter.sliced(dash + 1);
    // One or two digits count as an SSID, so "W3LPL-2" and "-12" are stripped, while "-123" and
    // "-P" stay.
    const bool ssid = !mark.isEmpty() && mark.size() <= 2 && isDigit(mark[0]) &&
                      (mark.size() == 1 || isDigit(mark[1]));
    return mark == "#" || ssid ? spotter.first(dash) : spotter;
}

SkimmerReading read(QByteArrayView spotter, QByteArrayView comment)
{
    SkimmerReading reading;
    reading.skimmer = isSkimmerCall(spotter);
    const Words words = firstWords(comment);
    if (words.count < 2)
        return reading;
    const bandplan::Mode mode = skimmerMode(words.word[0]);
    int at = 1;
    int snr = 0;
    // A comment without a known mode or without decibels leaves only the spotter mark in the
    // reading.
    if (mode == bandplan::Mode::Unknown || !readDecibels(words, at, snr))
        return reading;
    reading.skimmer = true;
    reading.hasSignal = true;
    reading.mode = mode;
    reading.snrDb = snr;
    int speed = 0;
    // For "CW 24 dB 28 WPM CQ", the decibels leave at at 3, so "28" and "WPM" give a speed of 28
    // in Wpm. An unknown unit keeps the speed at 0.
    if (at + 1 < words.count && readNumber(words.word[std::size_t(at)], speed) && speed > 0) {
        const QByteArrayView unit = words.word[std::size_t(at + 1)];
        if (asciitext::isWord(unit, "WPM"))
            reading.speedUnit = SkimmerReading::SpeedUnit::Wpm;
        else if (asciitext::isWord(unit, "BPS"))
            reading.speedUnit = SkimmerReading::SpeedUnit::Bps;
        if (reading.speedUnit != SkimmerReading::SpeedUnit::None)
            reading.speed = speed;
    }
    return reading;
}

} // namespace skimmerspot
