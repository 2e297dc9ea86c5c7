#include "promptline.h"

#include "spotline.h"
#include "texts.h"

#include <QByteArray>

namespace promptline {

bool endsWithPrompt(QByteArrayView openLine)
{
    qsizetype end = openLine.size();
    while (end > 0 && (openLine[end - 1] == ' ' || openLine[end - 1] == '\t'))
        --end;
    return end > 0 && (openLine[end - 1] == '>' || openLine[end - 1] == ':');
}

bool beginsWithSpot(QByteArrayView block)
{
    // Enough of the block for the bells and a colour or two before the prefix.
    constexpr qsizetype Look = 64;
    QByteArray scratch;
    return spotline::shownText(block.first(qMin(Look, block.size())), scratch)
        .startsWith(texts::SpotLinePrefix);
}

bool breaksOpenLine(QByteArrayView openLine, QByteArrayView block, qint64 pauseMs)
{
    return pauseMs >= PauseMs && beginsWithSpot(block) && endsWithPrompt(openLine);
}

} // namespace promptline
