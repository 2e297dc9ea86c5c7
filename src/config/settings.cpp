/*
 * Cuts text to a buffer's size less its NUL: 15 keeps 14.
 */
#include "settings.h"

QByteArray cutToBuffer(QByteArrayView text, int bufferSize)
{
    if (bufferSize <= 1)
        return {};
    return text.first(qMin<qsizetype>(text.size(), bufferSize - 1)).toByteArray();
}
