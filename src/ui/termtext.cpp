#include "termtext.h"

#include "codepage.h"
#include "numtext.h"
#include "texts.h"

#include <QStringDecoder>

namespace termtext {

QByteArray normaliseLineEnds(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            const char pair = c == '\r' ? '\n' : '\r';
            if (i + 1 < text.size() && text[i + 1] == pair)
                ++i;
            out += '\n';
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the character a lead byte starts, 0 for a byte that starts none.
int sequenceLength(unsigned char c)
{
    if (c >= 0xC2 && c <= 0xDF)
        return 2;
    if (c >= 0xE0 && c <= 0xEF)
        return 3;
    if (c >= 0xF0 && c <= 0xF4)
        return 4;
    return 0;
}

} // namespace

QByteArray Utf8Carry::take(QByteArrayView block)
{
    QByteArray data = carry_ + block.toByteArray();
    carry_.clear();
    // Look back over at most three bytes for a lead byte whose character is not complete yet.
    const qsizetype n = data.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(data[n - back]);
        if (isContinuation(c))
            continue;
        const int need = sequenceLength(c);
        if (need > back) {
            carry_ = data.right(back);
            data.chop(back);
        }
        break;
    }
    return data;
}

QString decodeReceived(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = oemToUnicode(bytes);
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\n' && u != u'\t') || u == 0x7F;
    });
    return text;
}

QStringList splitPieces(const QString &normalised, bool lineOpen)
{
    qsizetype start = 0;
    while (start < normalised.size() && normalised.at(start) == u'\n')
        ++start;
    QStringList pieces;
    // A line end that finishes the line the previous block left open is the node's own: dropping
    // it would join two of its lines. Only blank lines are left out.
    if (lineOpen && start > 0) {
        pieces << QStringLiteral("\n");
        if (start == normalised.size())
            return pieces;
    }
    if (start == normalised.size())
        return {QStringLiteral("\n")};
    const qsizetype lf = normalised.indexOf(u'\n', start);
    if (lf < 0)
        return pieces << normalised.mid(start) + u'\n';
    pieces << normalised.mid(start, lf - start + 1);
    if (lf + 1 < normalised.size())
        pieces << normalised.mid(lf + 1);
    return pieces;
}

Colour pieceColour(const QString &piece, const QString &call)
{
    if (piece.size() >= 5 && piece.at(3) == u'F' && piece.at(4) == u'm')
        return !call.isEmpty() && piece.contains(call) ? Colour::OwnCall : Colour::Header;
    if (piece.startsWith(QLatin1String(texts::EchoPrefix)))
        return Colour::OwnCall;
    return Colour::Normal;
}

QString highlightCall(QByteArrayView myCall)
{
    const qsizetype dash = myCall.indexOf('-');
    return QString::fromLatin1(dash < 0 ? myCall : myCall.first(dash)).trimmed();
}

QColor colorFromColorRef(QByteArrayView decimal)
{
    return colorFromColorRef(atoiPrefix(decimal));
}

QColor colorFromColorRef(int value)
{
    const auto v = static_cast<unsigned>(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int colorRefFromColor(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace termtext
