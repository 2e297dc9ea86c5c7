/*
 * Parses a port written as KIND:MIDDLE:NUMBER into a PortSpec, or returns nullopt and, when error
 * is given, sets a message quoting the trimmed-away input and its fault. The first colon ends the
 * kind and the last colon starts the number, so everything between is the host or device. The kind
 * decides which fields are filled: host and port, or device and baud.
 */
#include "portspec.h"

QString PortSpec::forms()
{
    return QStringLiteral("kiss-tcp:HOST:PORT, kiss-serial:DEVICE:BAUD or sim:HOST:PORT");
}

std::optional<PortSpec> PortSpec::parse(const QString &text, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<PortSpec> {
        if (error)
            *error = QStringLiteral("port \"%1\": %2").arg(text, why);
        return std::nullopt;
    };
    PortSpec spec;
    spec.text = text.trimmed();
    const qsizetype kindEnd = spec.text.indexOf(QLatin1Char(':'));
    const qsizetype last = spec.text.lastIndexOf(QLatin1Char(':'));
    // With fewer than two colons kindEnd equals last, or is negative, and the text is refused with
    // the accepted forms.
    if (kindEnd < 0 || last == kindEnd)
        return fail(QStringLiteral("write it as ") + forms());
    const QString kind = spec.text.left(kindEnd).toLower();
    const QString middle = spec.text.mid(kindEnd + 1, last - kindEnd - 1);
    const QString number = spec.text.mid(last + 1);
    bool ok = false;
    if (kind == QLatin1String("kiss-tcp") || kind == QLatin1String("sim")) {
        spec.kind = kind == QLatin1String("sim") ? Kind::SimulatedAir : Kind::KissTcp;
        spec.host = middle;
        // Bracketed IPv6 hosts lose their brackets: "sim:[::1]:9000" yields host "::1" and port
        // 9000.
        if (spec.host.startsWith(QLatin1Char('[')) && spec.host.endsWith(QLatin1Char(']')))
            spec.host = spec.host.mid(1, spec.host.size() - 2);
        const uint port = number.toUInt(&ok);
        // The host is checked before the port, so "kiss-tcp::" reports "no host" rather than a bad
        // port.
        if (spec.host.isEmpty())
            return fail(QStringLiteral("no host"));
        // The range check runs before the quint16 cast, so 70000 is refused instead of wrapping to
        // 4464.
        if (!ok || port == 0 || port > 65535)
            return fail(QStringLiteral("the TCP port must be 1 to 65535, not \"%1\"").arg(number));
        spec.port = quint16(port);
        return spec;
    }
    if (kind == QLatin1String("kiss-serial")) {
        spec.kind = Kind::KissSerial;
        spec.device = middle;
        const int baud = number.toInt(&ok);
        if (spec.device.isEmpty())
            return fail(QStringLiteral("no serial device"));
        // Any trailing text makes toInt fail, so "9600baud" is refused, as is any rate outside 50
        // to 4000000.
        if (!ok || baud < 50 || baud > 4'000'000)
            return fail(
                QStringLiteral("the baud rate must be 50 to 4000000, not \"%1\"").arg(number));
        spec.baud = baud;
        return spec;
    }
    // Kinds are compared lowercased, so "KISS-TCP" is accepted while "tcp" falls through to here.
    return fail(QStringLiteral("unknown kind \"%1\"; write it as ").arg(kind) + forms());
}
