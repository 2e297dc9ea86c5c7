// Any advise item a packet engine might send: what reaches the terminal and the router comes from
// the bytes received (never past them, never past the 800 that are read), and the link-status
// reading of a text finds the caller inside it; a link-status text of nothing but blanks changes
// nothing, and a record of an unknown kind shows the error line and goes nowhere else.
#include "enginerecord.h"
#include "linkstatus.h"
#include "texts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView received(reinterpret_cast<const char *>(data), qsizetype(size));
    const AdviseEffect effect = adviseEffect(received);
    const QByteArrayView used = received.first(qMin(received.size(), InboundRecord::MaxUsed));
    if (effect.then != AdviseEffect::Then::Nothing) {
        if (effect.text != effect.terminal || !used.contains(effect.text))
            std::abort();
    }
    if (effect.unknownKind &&
        (effect.then != AdviseEffect::Then::Nothing || effect.terminal != texts::ErrorReceived))
        std::abort();
    if (effect.then == AdviseEffect::Then::LinkStatus) {
        if (effect.text.trimmed().isEmpty())
            std::abort();
        const linkstatus::Report report = linkstatus::read(effect.text);
        if (!effect.text.contains(report.caller) || report.caller.contains(' ') ||
            report.caller.contains('\r'))
            std::abort();
    }
    if (const std::optional<InboundRecord> record = InboundRecord::decode(received);
        record && record->kind == 'H' && !heardLine(*record).endsWith('\r'))
        std::abort();
    return 0;
}
