/*
 * Converts AX.25 frames between their bytes and Ax25Frame values. encode writes each address with
 * its call shifted left one bit and the extension bit on the last one, then a control byte laid
 * out as I, S or U, then the PID and information where the type carries them. decode walks
 * addresses until the extension bit, checking each length, then sorts the control byte into the
 * same three families through the same two tables, so both directions share one mapping. arrived,
 * replyPath and monitorText read a decoded frame for routing and display.
 */
#include "ax25frame.h"

namespace {

// Upper-case letters and digits only; fromText upper-cases before checking, but decodeAddress
// checks the received bytes as they are, so a lower-case call in a frame is refused.
bool isCallChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr quint8 ReservedBits = 0x60;
constexpr quint8 ExtensionBit = 0x01;
constexpr quint8 CrBit = 0x80;
constexpr quint8 PfBit = 0x10;

// The U-frame control fields with the P/F bit clear.
struct UKind {
    Ax25Frame::Type type;
    quint8 control;
};
// decode masks the P/F bit before searching this table, so a control byte of 0x3F reads as SABM
// with pf set.
constexpr UKind UKinds[] = {
    {Ax25Frame::Type::SABME, 0x6F}, {Ax25Frame::Type::SABM, 0x2F}, {Ax25Frame::Type::DISC, 0x43},
    {Ax25Frame::Type::DM, 0x0F},    {Ax25Frame::Type::UA, 0x63},   {Ax25Frame::Type::FRMR, 0x87},
    {Ax25Frame::Type::UI, 0x03},    {Ax25Frame::Type::XID, 0xAF},  {Ax25Frame::Type::TEST, 0xE3},
};

struct SKind {
    Ax25Frame::Type type;
    quint8 bits;
};
// The low four bits of an S control byte; N(R) sits in the top three bits and P/F in bit 4.
constexpr SKind SKinds[] = {
    {Ax25Frame::Type::RR, 0x01},
    {Ax25Frame::Type::RNR, 0x05},
    {Ax25Frame::Type::REJ, 0x09},
    {Ax25Frame::Type::SREJ, 0x0D},
};

void encodeAddress(QByteArray &out, const Ax25Address &a, bool last)
{
    // Every one of the six positions is written, short calls padded with spaces, so "DX" gives D,
    // X and four shifted spaces.
    for (int i = 0; i < Ax25Address::MaxCall; ++i)
        out += char((i < a.call.size() ? a.call.at(i) : ' ') << 1);
    // The two reserved bits are always written set; decode does not look at them.
    quint8 ssid = ReservedBits | quint8((a.ssid & 0x0F) << 1);
    if (a.bit)
        ssid |= CrBit;
    // The extension bit on the last address only is what tells a reader where the address field
    // ends.
    if (last)
        ssid |= ExtensionBit;
    out += char(ssid);
}

// Returns false so callers can write return fail(...); a null error pointer just drops the reason.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// One 7-byte address; the call is letters and digits, padded with spaces at its end only.
bool decodeAddress(QByteArrayView bytes, Ax25Address &a, QString *error, int index)
{
    a.call.clear();
    bool padding = false;
    for (int i = 0; i < Ax25Address::MaxCall; ++i) {
        const auto b = quint8(bytes[i]);
        // A valid shifted call byte always has bit 0 clear, so a set bit here means the field
        // claims to end before the SSID byte.
        if (b & ExtensionBit)
            return fail(error, QStringLiteral("address %1 ends inside its call").arg(index + 1));
        const char c = char(b >> 1);
        if (c == ' ') {
            padding = true;
            continue;
        }
        // Once a space has been seen any later character fails, so "G4ABC " pads correctly while
        // "G4 ABC" is refused.
        if (padding || !isCallChar(c))
            return fail(error, QStringLiteral("address %1 holds a byte 0x%2 that is no call sign "
                                              "character")
                                   .arg(index + 1)
                                   .arg(b, 2, 16, QLatin1Char('0')));
        a.call += c;
    }
    // Six spaces leave the call empty, which is refused.
    if (a.call.isEmpty())
        return fail(error, QStringLiteral("address %1 has an empty call").arg(index + 1));
    const auto ssid = quint8(bytes[6]);
    a.ssid = (ssid >> 1) & 0x0F;
    a.bit = (ssid & CrBit) != 0;
    return true;
}

} // namespace

std::optional<Ax25Address> Ax25Address::fromText(QByteArrayView text)
{
    // Leading and trailing blanks are trimmed and letters upper-cased first, so " g4abc-7 " is
    // accepted as G4ABC-7.
    const QByteArray t = text.toByteArray().trimmed().toUpper();
    const qsizetype dash = t.indexOf('-');
    const QByteArray call = dash < 0 ? t : t.left(dash);
    if (call.isEmpty() || call.size() > MaxCall)
        return std::nullopt;
    for (const char c : call) {
        if (!isCallChar(c))
            return std::nullopt;
    }
    Ax25Address a;
    a.call = call;
    if (dash >= 0) {
        const QByteArray digits = t.mid(dash + 1);
        // One or two decimal digits up to 15: "-07" gives 7, while "-", "-123" and "-16" are
        // refused.
        if (digits.isEmpty() || digits.size() > 2)
            return std::nullopt;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
        }
        const int ssid = digits.toInt();
        if (ssid > 15)
            return std::nullopt;
        a.ssid = quint8(ssid);
    }
    return a;
}

QByteArray Ax25Address::text() const
{
    // SSID 0 is written without a suffix, which fromText reads back as SSID 0.
    return ssid == 0 ? call : call + '-' + QByteArray::number(ssid);
}

QByteArray Ax25Frame::encode() const
{
    QByteArray out;
    out.reserve(Ax25Address::Size * (2 + digipeaters.size()) + 2 + info.size());
    Ax25Address dest = destination;
    Ax25Address src = source;
    // The C bits come from command alone, whatever the addresses held: a command sets the
    // destination's and clears the source's.
    dest.bit = command;
    src.bit = !command;
    // Only the first MaxDigipeaters digipeaters are written, and the extension bit goes on the
    // last one written, or on the source when there are none.
    const qsizetype vias = qMin<qsizetype>(digipeaters.size(), MaxDigipeaters);
    encodeAddress(out, dest, false);
    encodeAddress(out, src, vias == 0);
    for (qsizetype i = 0; i < vias; ++i)
        encodeAddress(out, digipeaters.at(i), i + 1 == vias);

    const quint8 p = pf ? PfBit : 0;
    switch (type) {
    case Type::I:
        out += char(((nr & 7) << 5) | p | ((ns & 7) << 1));
        out += char(pid);
        out += info;
        return out;
    case Type::Unknown:
        // An Unknown frame writes its stored control byte as it stands; pf is not applied to it.
        out += char(control);
        out += info;
        return out;
    default:
        break;
    }
    for (const SKind &s : SKinds) {
        if (s.type == type) {
            // S frames carry neither PID nor information: RR with nr 3 and final gives 0x60 | 0x10
            // | 0x01 = 0x71.
            out += char(((nr & 7) << 5) | p | s.bits);
            return out;
        }
    }
    for (const UKind &u : UKinds) {
        if (u.type == type) {
            out += char(u.control | p);
            // Among U frames only UI carries a PID; FRMR, XID and TEST carry information without
            // one, and the rest end at the control byte.
            if (type == Type::UI)
                out += char(pid);
            if (type == Type::UI || type == Type::FRMR || type == Type::XID || type == Type::TEST)
                out += info;
            return out;
        }
    }
    return out;
}

std::optional<Ax25Frame> Ax25Frame::decode(QByteArrayView bytes, QString *error)
{
    Ax25Frame f;
    qsizetype at = 0;
    int count = 0;
    bool last = false;
    while (!last) {
        // Checked before reading, so a tenth address that still lacks the extension bit fails
        // rather than being read.
        if (count == 2 + MaxDigipeaters) {
            fail(error, QStringLiteral("more than %1 digipeaters").arg(MaxDigipeaters));
            return std::nullopt;
        }
        if (bytes.size() - at < Ax25Address::Size) {
            fail(error, QStringLiteral("frame of %1 bytes ends inside address %2")
                            .arg(bytes.size())
                            .arg(count + 1));
            return std::nullopt;
        }
        Ax25Address a;
        if (!decodeAddress(bytes.sliced(at, Ax25Address::Size), a, error, count))
            return std::nullopt;
        // The extension bit lives in the SSID byte, offset 6 of the address.
        last = (quint8(bytes[at + 6]) & ExtensionBit) != 0;
        if (count == 0)
            f.destination = a;
        else if (count == 1)
            f.source = a;
        else
            f.digipeaters << a;
        at += Ax25Address::Size;
        ++count;
        // A destination that already ends the field leaves no source, which is refused.
        if (last && count < 2) {
            fail(error, QStringLiteral("only one address"));
            return std::nullopt;
        }
    }
    // Version 1 stations set both C bits alike; take such a frame as a command.
    f.command = f.destination.bit || !f.source.bit;
    // Once folded into command, the C bits are cleared so the addresses carry none; digipeater
    // bits stay as their has-been-repeated marks.
    f.destination.bit = false;
    f.source.bit = false;

    // An address field must be followed by at least the control byte.
    if (at >= bytes.size()) {
        fail(error, QStringLiteral("no control field"));
        return std::nullopt;
    }
    const auto c = quint8(bytes[at++]);
    f.control = c;
    f.pf = (c & PfBit) != 0;
    const QByteArrayView rest = bytes.sliced(at);
    // Takes the information field only up to MaxInfo bytes, copying it out of the view.
    const auto takeInfo = [&](QByteArrayView info) {
        if (info.size() > MaxInfo)
            return fail(error, QStringLiteral("information field of %1 bytes").arg(info.size()));
        f.info = info.toByteArray();
        return true;
    };
    // For types that carry no information, any byte after the control field is refused.
    const auto noInfo = [&](const char *what) {
        if (!rest.isEmpty())
            return fail(error, QStringLiteral("%1 frame carries %2 bytes of information")
                                   .arg(QLatin1String(what))
                                   .arg(rest.size()));
        return true;
    };

    if ((c & 0x01) == 0) {
        f.type = Type::I;
        f.ns = (c >> 1) & 7;
        f.nr = (c >> 5) & 7;
        if (rest.isEmpty()) {
            fail(error, QStringLiteral("I frame without PID"));
            return std::nullopt;
        }
        f.pid = quint8(rest[0]);
        if (!takeInfo(rest.sliced(1)))
            return std::nullopt;
        return f;
    }
    if ((c & 0x03) == 0x01) {
        // The four entries cover every low nibble whose two lowest bits are 01, so a match is
        // always found.
        for (const SKind &s : SKinds) {
            if ((c & 0x0F) == s.bits)
                f.type = s.type;
        }
        f.nr = (c >> 5) & 7;
        if (!noInfo(typeName(f.type)))
            return std::nullopt;
        return f;
    }
    // A control byte found in no table stays Unknown, with the raw byte in control and every
    // following byte kept as information.
    f.type = Type::Unknown;
    for (const UKind &u : UKinds) {
        if ((c & ~PfBit) == u.control)
            f.type = u.type;
    }
    switch (f.type) {
    case Type::UI:
        if (rest.isEmpty()) {
            fail(error, QStringLiteral("UI frame without PID"));
            return std::nullopt;
        }
        f.pid = quint8(rest[0]);
        if (!takeInfo(rest.sliced(1)))
            return std::nullopt;
        return f;
    case Type::FRMR:
    case Type::XID:
    case Type::TEST:
    case Type::Unknown:
        if (!takeInfo(rest))
            return std::nullopt;
        return f;
    default:
        if (!noInfo(typeName(f.type)))
            return std::nullopt;
        return f;
    }
}

bool Ax25Frame::arrived() const
{
    // Any digipeater without its has-been-repeated bit means the frame is still on its way.
    for (const Ax25Address &d : digipeaters) {
        if (!d.bit)
            return false;
    }
    return true;
}

QList<Ax25Address> Ax25Frame::replyPath() const
{
    QList<Ax25Address> path;
    // Reversed so the answer retraces the path, each H bit cleared because the answer has not been
    // repeated yet.
    for (auto it = digipeaters.crbegin(); it != digipeaters.crend(); ++it) {
        Ax25Address a = *it;
        a.bit = false;
        path << a;
    }
    return path;
}

const char *Ax25Frame::typeName(Type type)
{
    switch (type) {
    case Type::I:
        return "I";
    case Type::RR:
        return "RR";
    case Type::RNR:
        return "RNR";
    case Type::REJ:
        return "REJ";
    case Type::SREJ:
        return "SREJ";
    case Type::SABM:
        return "SABM";
    case Type::SABME:
        return "SABME";
    case Type::DISC:
        return "DISC";
    case Type::DM:
        return "DM";
    case Type::UA:
        return "UA";
    case Type::FRMR:
        return "FRMR";
    case Type::UI:
        return "UI";
    case Type::XID:
        return "XID";
    case Type::TEST:
        return "TEST";
    case Type::Unknown:
        break;
    }
    return "?";
}

QByteArray monitorText(const Ax25Frame &f)
{
    // The source comes first, then destination and a Via list in which repeated digipeaters are
    // marked with *.
    QByteArray line = "Fm " + f.source.text() + " To " + f.destination.text();
    if (!f.digipeaters.isEmpty()) {
        line += " Via";
        for (qsizetype i = 0; i < f.digipeaters.size(); ++i) {
            line += (i == 0 ? " " : ",") + f.digipeaters.at(i).text();
            if (f.digipeaters.at(i).bit)
                line += '*';
        }
    }
    line += " <";
    if (f.type == Ax25Frame::Type::Unknown)
        line += "ctl 0x" + QByteArray::number(f.control, 16);
    else
        line += Ax25Frame::typeName(f.type);
    line += f.command ? " C" : " R";
    // P/F shows as P on a command and F on a response.
    if (f.pf)
        line += f.command ? " P" : " F";
    if (f.type == Ax25Frame::Type::I)
        line += " S" + QByteArray::number(f.ns);
    if (f.type == Ax25Frame::Type::I || f.type == Ax25Frame::Type::RR ||
        f.type == Ax25Frame::Type::RNR || f.type == Ax25Frame::Type::REJ ||
        f.type == Ax25Frame::Type::SREJ)
        line += " R" + QByteArray::number(f.nr);
    line += '>';
    if (f.type == Ax25Frame::Type::I || f.type == Ax25Frame::Type::UI) {
        // Trailing CR and LF are dropped, inner CRs become line breaks, and other control bytes
        // and DEL become dots; bytes from 0x80 up are kept.
        QByteArray text = f.info;
        while (text.endsWith('\r') || text.endsWith('\n'))
            text.chop(1);
        for (char &ch : text) {
            if (ch == '\r')
                ch = '\n';
            else if (ch != '\n' && (quint8(ch) < 0x20 || ch == 0x7F))
                ch = '.';
        }
        line += ": " + text;
    }
    return line;
}
