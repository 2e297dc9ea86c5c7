#include "inputpane.h"

#include "tabswitch.h"

#include "codepage.h"

#include <QKeyEvent>
#include <QTextBlock>

InputPane::InputPane(QWidget *parent) : QPlainTextEdit(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCenterOnScroll(false);
}

bool InputPane::event(QEvent *e)
{
    return switchPaneOnTab(e, tabTarget_) || QPlainTextEdit::event(e);
}

void InputPane::keyPressEvent(QKeyEvent *e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    // Every Enter ends the line: with Shift the editor would break the line inside its block
    // and with Ctrl do nothing, and the line sent before would then be sent again.
    QKeyEvent plain(QEvent::KeyPress, e->key(), e->modifiers() & Qt::KeypadModifier, e->text());
    const int before = textCursor().blockNumber();
    QPlainTextEdit::keyPressEvent(&plain);
    if (textCursor().blockNumber() != before + 1)
        return;
    // The line just ended is the one before the caret's line.
    const QTextBlock finished = textCursor().block().previous();
    if (!finished.isValid())
        return;
    const QByteArray line = unicodeToOem(finished.text().left(MaxLine)) + '\n';
    dropOldestLine();
    emit lineEntered(line);
}

void InputPane::dropOldestLine()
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
