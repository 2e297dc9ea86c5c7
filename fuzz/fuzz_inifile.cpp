// Any settings file: reading a key and writing one must not crash, and a written value must read
// back as written.
#include "inifile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    (void)IniFile::lookup(content, "PACKET", "MYCALL");
    const QByteArray written = IniFile::withValue(content, "PACKET", "MYCALL", "SV1ABC");
    const auto value = IniFile::lookup(written, "PACKET", "MYCALL");
    if (!value || *value != "SV1ABC")
        std::abort();
    return 0;
}
