/*
 * Checks a typed field in order: capitals first, then each character against the allowed set, then
 * the length in local 8-bit bytes; also reads a TCP port.
 */
#include "fieldvalidator.h"

QValidator::State FieldValidator::validate(QString &input, int &) const
{
    if (capitals_)
        input = input.toUpper();
    if (!allowed_.isEmpty()) {
        for (const QChar c : std::as_const(input)) {
            if (!allowed_.contains(c))
                return Invalid;
        }
    }
    if (maxBytes_ > 0 && input.toLocal8Bit().size() > maxBytes_)
        return Invalid;
    return Acceptable;
}

std::optional<int> tcpPortOf(QStringView text)
{
    bool ok = false;
    // Spaces around the number are dropped, so " 8000 " gives 8000.
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}
