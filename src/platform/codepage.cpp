#include "codepage.h"

#include <QStringDecoder>

OemCodePage::OemCodePage(const char *name)
{
    // One table, filled once: converting a cell or a line is then a lookup per byte, with no
    // converter state between calls.
    QStringDecoder decoder(name, QStringDecoder::Flag::Stateless);
    for (int b = 0; b < 256; ++b) {
        char16_t ch = static_cast<char16_t>(b);
        if (decoder.isValid()) {
            const char byte = static_cast<char>(b);
            const QString one = decoder.decode(QByteArrayView(&byte, 1));
            if (one.size() == 1)
                ch = one.at(0).unicode();
        }
        toUnicode_[static_cast<std::size_t>(b)] = ch;
    }
}

QString OemCodePage::toUnicode(QByteArrayView oem) const
{
    QString out(oem.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (const char c : oem)
        *dst++ = QChar(toUnicode_[static_cast<unsigned char>(c)]);
    return out;
}

QByteArray OemCodePage::fromUnicode(QStringView text) const
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        char byte = '?';
        // ASCII maps to itself in the OEM code pages; only the rest needs a search.
        if (ch.unicode() < 0x80 && toUnicode_[ch.unicode()] == ch.unicode()) {
            byte = static_cast<char>(ch.unicode());
        } else {
            for (int b = 0; b < 256; ++b) {
                if (toUnicode_[static_cast<std::size_t>(b)] == ch.unicode()) {
                    byte = static_cast<char>(b);
                    break;
                }
            }
        }
        out += byte;
    }
    return out;
}

namespace {
const OemCodePage &defaultCodePage()
{
    static const OemCodePage page;
    return page;
}
} // namespace

QString oemToUnicode(QByteArrayView oem)
{
    return defaultCodePage().toUnicode(oem);
}

QByteArray unicodeToOem(QStringView text)
{
    return defaultCodePage().fromUnicode(text);
}
