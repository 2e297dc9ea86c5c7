#include "trwin.h"

#include "tabswitch.h"

#include "codepage.h"

#include <QKeyEvent>
#include <QTextBlock>

TrWin::TrWin(QWidget *parent) : QPlainTextEdit(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCenterOnScroll(false);
}

bool TrWin::event(QEvent *e)
{
    return switchPaneOnTab(e, tabTarget_) || QPlainTextEdit::event(e);
}

void TrWin::keyPressEvent(QKeyEvent *e)
{
    QPlainTextEdit::keyPressEvent(e);
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return;
    // The line just ended is the one before the caret's line.
    const QTextBlock finished = textCursor().block().previous();
    if (!finished.isValid())
        return;
    const QByteArray line = unicodeToOem(finished.text().left(MaxLine)) + '\n';
    dropOldestLine();
    emit lineEntered(line);
}

void TrWin::dropOldestLine()
{
    // Lines entered so far: the empty line the caret waits on does not count.
    const int lines = document()->blockCount() - (document()->lastBlock().text().isEmpty() ? 1 : 0);
    if (lines <= MaxLines)
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}
