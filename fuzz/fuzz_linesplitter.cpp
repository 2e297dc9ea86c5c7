// Any stream of received bytes, cut at any point: the lines found must never hold a line end and
// never exceed the bound, and the kept tail stays bounded.
#include "linesplitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView all(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype cut = data[0] % all.size();
    LineSplitter splitter;
    const auto check = [](QByteArrayView line) {
        if (line.size() > LineSplitter::MaxLine || line.contains('\n') || line.contains('\r'))
            std::abort();
    };
    splitter.feed(all.first(cut), check);
    splitter.feed(all.sliced(cut), check);
    if (splitter.pendingSize() > LineSplitter::MaxLine)
        std::abort();
    return 0;
}
