#pragma once
// Case rules of the texts radio files and spots are written in: ASCII letters only, so a byte of
// another code page is never changed or matched by accident.
#include <QByteArrayView>

#include <cstring>

namespace asciitext {

inline char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The text equals the word, the case of ASCII letters ignored.
inline bool isWord(QByteArrayView text, const char *word)
{
    const auto n = qsizetype(std::strlen(word));
    if (text.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (upper(text[i]) != upper(word[i]))
            return false;
    }
    return true;
}

} // namespace asciitext
