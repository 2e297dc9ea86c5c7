/*
 * Fills EngineConfig from the engine's settings and checks the result. read() takes ports and
 * gateways from numbered keys, and AX.25, KISS and engine values with the current fields as
 * defaults, turning the file's T1 and T3 seconds into milliseconds. check() then tests each value
 * against its range. read() records a bad entry and goes on, so one wrong port does not lose the
 * others.
 */
#include "engineconfig.h"

#include "settings.h"

std::optional<EngineConfig::Port> EngineConfig::parsePort(const QString &text, QString *error)
{
    // A name may hold anything but the address never holds '=': the first one starts the name.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    const QString addressText = eq < 0 ? text : text.left(eq);
    const std::optional<PortAddress> address = PortAddress::parse(addressText, error);
    if (!address)
        return std::nullopt;
    Port p{*address, (eq < 0 ? address->text : text.mid(eq + 1).trimmed()).toUtf8()};
    if (p.name.isEmpty())
        p.name = address->text.toUtf8();
    return p;
}

bool EngineConfig::read(const Settings &s, QStringList *errors)
{
    // The result compares the size of *errors before and after, so it is false only when this call
    // added a problem, whatever the list held already.
    const int before = errors ? int(errors->size()) : 0;
    const auto problem = [&](const QString &text) {
        if (errors)
            *errors << text;
    };
    // Empty or absent keys are skipped, so PORT3 may be used without PORT2; ports keep key order.
    for (int i = 1; i <= MaxPorts; ++i) {
        const QByteArray key = "PORT" + QByteArray::number(i);
        const QByteArray value = s.readString("PORTS", key, "", 512);
        if (value.isEmpty())
            continue;
        QString why;
        if (const std::optional<Port> p = parsePort(QString::fromUtf8(value), &why))
            ports << *p;
        else
            problem(QStringLiteral("[PORTS] %1: %2").arg(QString::fromLatin1(key), why));
    }
    for (int i = 1; i <= MaxPorts; ++i) {
        const QByteArray key = "GATEWAY" + QByteArray::number(i);
        const QByteArray value = s.readString("GATEWAYS", key, "", 512);
        if (value.isEmpty())
            continue;
        QString why;
        if (const std::optional<Gateway::Target> g = Gateway::parse(QString::fromUtf8(value), &why))
            gateways << *g;
        else
            problem(QStringLiteral("[GATEWAYS] %1: %2").arg(QString::fromLatin1(key), why));
    }
    link.paclen = s.readInt("AX25", "PACLEN", link.paclen);
    link.window = s.readInt("AX25", "MAXFRAME", link.window);
    link.retries = s.readInt("AX25", "RETRIES", link.retries);
    // The file's T1 is the first T1, twice the round-trip estimate, in seconds: the default 3000
    // ms is written as 6, and T1=5 reads back as 2500 ms.
    link.initialRoundTripMs =
        s.readInt("AX25", "T1", int(link.initialRoundTripMs * 2 / 1000)) * 1000 / 2;
    link.ackDelayMs = s.readInt("AX25", "T2", int(link.ackDelayMs));
    // T3 is seconds in the file and milliseconds here: 180 gives 180000.
    link.idleCheckMs = qint64(s.readInt("AX25", "T3", int(link.idleCheckMs / 1000))) * 1000;
    kiss.txDelay = s.readInt("KISS", "TXDELAY", kiss.txDelay);
    kiss.persistence = s.readInt("KISS", "PERSIST", kiss.persistence);
    kiss.slotTime = s.readInt("KISS", "SLOTTIME", kiss.slotTime);
    server.heardReportSeconds = s.readInt("ENGINE", "HEARDREPORT", server.heardReportSeconds);
    return (errors ? int(errors->size()) : 0) == before;
}

// Problems are gathered in this call's own list, so the result holds even when errors is null.
// Out-of-range values are reported here, where the DataLink constructor would clamp some of them
// silently.
bool EngineConfig::check(QStringList *errors) const
{
    QStringList found;
    const auto range = [&](const char *what, qint64 value, qint64 low, qint64 high) {
        if (value < low || value > high)
            found << QStringLiteral("%1 must be %2 to %3, not %4")
                         .arg(QLatin1String(what))
                         .arg(low)
                         .arg(high)
                         .arg(value);
    };
    range("paclen", link.paclen, 1, 256);
    range("the window (maxframe)", link.window, 1, 7);
    range("retries (N2)", link.retries, 1, 100);
    // T1 is checked in the seconds the file uses: an estimate of 2500 ms gives 5.
    range("T1 in seconds", link.initialRoundTripMs * 2 / 1000, 1, 300);
    range("T2 in milliseconds", link.ackDelayMs, 0, 10000);
    range("T3 in seconds", link.idleCheckMs / 1000, 10, 86400);
    range("txdelay", kiss.txDelay, 0, 255);
    range("persist", kiss.persistence, 0, 255);
    range("slottime", kiss.slotTime, 0, 255);
    range("--slow-answers in milliseconds", server.slowAnswersMs, 0, 600000);
    if (ports.size() > MaxPorts)
        found << QStringLiteral("at most %1 ports").arg(MaxPorts);
    if (errors)
        *errors << found;
    return found.isEmpty();
}
