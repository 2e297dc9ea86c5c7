#include "codepage.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace {

// One table built once from the platform's converter. The lower half is plain ASCII, controls
// included: the converter swaps some control codes, which would garble line ends and BEL.
struct Oem437 {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    Oem437()
    {
        QStringDecoder decoder("IBM437");
        for (int b = 0; b < 256; ++b) {
            char16_t u = static_cast<char16_t>(b);
            if (b >= 0x80 && decoder.isValid()) {
                const char byte = static_cast<char>(b);
                const QString one = decoder.decode(QByteArrayView(&byte, 1));
                u = one.size() == 1 ? one.at(0).unicode() : u'?';
            }
            toUnicode[static_cast<size_t>(b)] = u;
            fromUnicode.insert(u, static_cast<char>(b));
        }
    }
};

const Oem437 &table()
{
    static const Oem437 t;
    return t;
}

} // namespace

QString oemToUnicode(QByteArrayView bytes)
{
    const Oem437 &t = table();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = QChar(t.toUnicode[static_cast<unsigned char>(c)]);
    return text;
}

QByteArray unicodeToOem(const QString &text)
{
    const Oem437 &t = table();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the code page, one '?'
            bytes += '?';
            continue;
        }
        bytes += t.fromUnicode.value(c.unicode(), '?');
    }
    return bytes;
}
