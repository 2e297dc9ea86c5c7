// Any stream a node may send, telnet commands and stray command bytes included, cut into reads at
// points the input chooses: the filter gives the same text and answers however the stream is cut,
// never more text than it was given, each refusal at most once per option, and text again after
// any sub-negotiation once a line end has come (a stray IAC SB never silences the rest of the
// connection).
#include "telnetfilter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte: the length of the reads (1 to 256 bytes); the rest is the node's stream,
    // followed by a line end and a word of plain text.
    const qsizetype read = qsizetype(data[0]) + 1;
    QByteArray stream(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    stream += "\r\nMARK";

    TelnetFilter whole;
    QByteArray wholeText;
    QByteArray wholeReply;
    whole.feed(stream, wholeText, wholeReply);

    TelnetFilter cut;
    QByteArray cutText;
    QByteArray cutReply;
    for (qsizetype at = 0; at < stream.size(); at += read)
        cut.feed(QByteArrayView(stream).sliced(at, qMin(read, stream.size() - at)), cutText,
                 cutReply);

    check(cutText == wholeText && cutReply == wholeReply);
    check(wholeText.size() <= stream.size());
    check(wholeText.endsWith("MARK"));
    // One DONT or WONT of three bytes per option and verb at most.
    check(wholeReply.size() <= 2 * 256 * 3 && wholeReply.size() % 3 == 0);
    return 0;
}
