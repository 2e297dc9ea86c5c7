// Any script file and any received block: lines stay within their bound and hold no line end or
// NUL, and a password answer is five characters of the password (or blanks) and a CR.
#include "passwordchallenge.h"
#include "scriptline.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QByteArray line;
    QByteArray password;
    while (script::readScriptLine(buffer, line)) {
        if (line.size() > script::MaxLine || line.contains('\r') || line.contains('\n') ||
            line.contains('\0'))
            std::abort();
        const script::ScriptLine parsed = script::parseScriptLine(line);
        if (parsed.command == script::Command::Password && parsed.argument)
            password = parsed.argument->trimmed();
    }
    if (const auto answer = script::answerChallenge(file, password)) {
        if (answer->size() != 6 || !answer->endsWith('\r'))
            std::abort();
        for (qsizetype i = 0; i < 5; ++i)
            if (answer->at(i) != script::OutsidePassword && !password.contains(answer->at(i)))
                std::abort();
    }
    return 0;
}
