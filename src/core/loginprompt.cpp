/*
 * Finds a login prompt at the end of received text: it strips trailing blanks, takes the last line
 * and matches each ending in any case.
 */
#include "loginprompt.h"

#include <cstring>

namespace loginprompt {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

bool isWordCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool endsWithWord(QByteArrayView line, const char *ending)
{
    const auto n = qsizetype(std::strlen(ending));
    if (line.size() < n)
        return false;
    const QByteArrayView tail = line.last(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (lower(tail[i]) != ending[i])
            return false;
    }
    // The ending must start a word: "Your callsign:" matches after its blank, but "xcall:" does
    // not, since 'x' is a word character.
    return line.size() == n || !isWordCharacter(line[line.size() - n - 1]);
}

} // namespace

bool endsWithPrompt(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    // With no line end, both searches give -1, so the line starts at 0.
    const qsizetype lineStart = qMax(text.lastIndexOf('\n'), text.lastIndexOf('\r')) + 1;
    const QByteArrayView line = text.sliced(lineStart);
    for (const char *ending : Endings) {
        if (endsWithWord(line, ending))
            return true;
    }
    return false;
}

} // namespace loginprompt
