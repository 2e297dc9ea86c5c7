#include "callsign.h"

namespace callsign {

namespace {

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAlnum(char c)
{
    return isLetter(c) || isDigit(c);
}

bool allAlnum(QByteArrayView text)
{
    for (const char c : text) {
        if (!isAlnum(c))
            return false;
    }
    return !text.isEmpty();
}

// Takes the SSID after the last '-' off the text: digits only, at most maxDigits of them and no
// more than maxValue. False when there is a '-' with no such SSID behind it.
bool splitSsid(QByteArrayView &text, int maxDigits, int maxValue)
{
    const qsizetype dash = text.lastIndexOf('-');
    if (dash < 0)
        return true;
    const QByteArrayView ssid = text.sliced(dash + 1);
    if (ssid.isEmpty() || ssid.size() > maxDigits)
        return false;
    int value = 0;
    for (const char c : ssid) {
        if (!isDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > maxValue)
        return false;
    text = text.first(dash);
    return true;
}

bool isCallBody(QByteArrayView body)
{
    if (body.size() < 3 || body.size() > 10 || !allAlnum(body))
        return false;
    bool letter = false;
    bool digit = false;
    for (const char c : body) {
        letter = letter || isLetter(c);
        digit = digit || isDigit(c);
    }
    return letter && digit;
}

} // namespace

bool isCall(QByteArrayView text)
{
    if (!splitSsid(text, 2, 99))
        return false;
    // At most two slashes: prefix/call/suffix. The longest part that looks like a call is the call;
    // the others are short prefixes and suffixes of letters and digits.
    qsizetype parts = 0;
    bool call = false;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf('/', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView part = text.sliced(start, end - start);
        if (++parts > 3 || part.size() > 10 || !allAlnum(part))
            return false;
        call = call || isCallBody(part);
        start = end + 1;
    }
    return call;
}

} // namespace callsign
