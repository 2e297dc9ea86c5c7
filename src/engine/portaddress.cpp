/*
 * Parses a port written as KIND:MIDDLE:NUMBER into a PortAddress. On failure it returns nullopt
 * and, when error is given, a message that quotes the text and says what is wrong. The kind is the
 * text before the first colon and the number the text after the last one, so a host may hold
 * colons itself. forms() supplies the written forms used in those messages.
 */
#include "portaddress.h"

QString PortAddress::forms()
{
    return QStringLiteral("kiss-tcp:HOST:PORT, kiss-serial:DEVICE:BAUD or sim:HOST:PORT");
}

std::optional<PortAddress> PortAddress::parse(const QString &text, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<PortAddress> {
        if (error)
            *error = QStringLiteral("port \"%1\": %2").arg(text, why);
        return std::nullopt;
    };
    PortAddress a;
    a.text = text.trimmed();
    const qsizetype kindEnd = a.text.indexOf(QLatin1Char(':'));
    const qsizetype last = a.text.lastIndexOf(QLatin1Char(':'));
    // Two distinct colons are needed: "kiss-tcp:9000" has one, so kindEnd equals last and the text
    // is refused.
    if (kindEnd < 0 || last == kindEnd)
        return fail(QStringLiteral("write it as ") + forms());
    // The kind is matched without regard to case; the host or device keeps its case.
    const QString kind = a.text.left(kindEnd).toLower();
    const QString middle = a.text.mid(kindEnd + 1, last - kindEnd - 1);
    const QString number = a.text.mid(last + 1);
    bool ok = false;
    if (kind == QLatin1String("kiss-tcp") || kind == QLatin1String("sim")) {
        a.kind = kind == QLatin1String("sim") ? Kind::SimulatedAir : Kind::KissTcp;
        a.host = middle;
        // Because middle runs to the last colon, "kiss-tcp:[::1]:8001" gives middle "[::1]", and
        // the brackets are taken off here.
        if (a.host.startsWith(QLatin1Char('[')) && a.host.endsWith(QLatin1Char(']')))
            a.host = a.host.mid(1, a.host.size() - 2);
        const uint port = number.toUInt(&ok);
        // The port is parsed first but checked after the host, so a text lacking both reports "no
        // host".
        if (a.host.isEmpty())
            return fail(QStringLiteral("no host"));
        // Zero and values above 65535 are refused before the cast to quint16 could wrap them.
        if (!ok || port == 0 || port > 65535)
            return fail(QStringLiteral("the TCP port must be 1 to 65535, not \"%1\"").arg(number));
        a.port = quint16(port);
        return a;
    }
    if (kind == QLatin1String("kiss-serial")) {
        a.kind = Kind::KissSerial;
        a.device = middle;
        const int baud = number.toInt(&ok);
        if (a.device.isEmpty())
            return fail(QStringLiteral("no serial device"));
        // A non-number such as "9600x" makes toInt set ok to false, and is refused like a rate
        // outside 50 to 4000000.
        if (!ok || baud < 50 || baud > 4'000'000)
            return fail(
                QStringLiteral("the baud rate must be 50 to 4000000, not \"%1\"").arg(number));
        a.baud = baud;
        return a;
    }
    return fail(QStringLiteral("unknown kind \"%1\"; write it as ").arg(kind) + forms());
}
