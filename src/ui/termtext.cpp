#include "termtext.h"

#include "numtext.h"
#include "windowtexts.h"

namespace termtext {

QByteArray normaliseLineEnds(QByteArrayView text)
{
    // Every read of the node passes here, a flood's too: one pass, no growing.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *to = out.data();
    const char *from = text.data();
    const char *const end = from + text.size();
    while (from < end) {
        const char c = *from++;
        if (c == '\r' || c == '\n') {
            const char pair = c == '\r' ? '\n' : '\r';
            if (from < end && *from == pair)
                ++from;
            *to++ = '\n';
        } else {
            *to++ = c;
        }
    }
    out.truncate(to - out.data());
    return out;
}

QString dropControls(QString text)
{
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
        return pieces << normalised.mid(start);
    pieces << normalised.mid(start, lf - start + 1);
    if (lf + 1 < normalised.size())
        pieces << normalised.mid(lf + 1);
    return pieces;
}

QString fitLines(const QString &normalised, qsizetype openLength)
{
    const QString mark = QLatin1String(windowtexts::LineCutMark);
    QString out;
    qsizetype length = openLength; // of the line being built
    qsizetype at = 0;
    const qsizetype n = normalised.size();
    while (at < n) {
        qsizetype lf = normalised.indexOf(u'\n', at);
        if (lf < 0)
            lf = n;
        const qsizetype room = qMax<qsizetype>(0, MaxLineLength - length);
        const qsizetype part = lf - at;
        if (part <= room) {
            if (out.isEmpty() && at == 0 && lf == n)
                return normalised; // the usual case: nothing to cut
            out += QStringView(normalised).sliced(at, part);
            length += part;
        } else {
            // Cut here; a line cut before (longer than the limit already) gets no second mark.
            out += QStringView(normalised).sliced(at, room);
            if (length <= MaxLineLength)
                out += mark;
            length = MaxLineLength + mark.size();
        }
        if (lf < n) {
            out += u'\n';
            length = 0;
        }
        at = lf + 1;
    }
    return out;
}

Colour pieceColour(const QString &piece, const QString &call)
{
    if (piece.size() >= 5 && piece.at(3) == u'F' && piece.at(4) == u'm')
        return !call.isEmpty() && piece.contains(call) ? Colour::OwnCall : Colour::Header;
    if (piece.startsWith(QLatin1String(windowtexts::EchoPrefix)))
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
