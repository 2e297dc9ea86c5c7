#include "textpane.h"

#include "tabswitch.h"

#include <QContextMenuEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>

TextPane::TextPane(int lineLimit, const Colours &colours, const QString &highlightCall,
                   QWidget *parent)
    : QPlainTextEdit(parent),
      lineLimit_(lineLimit < 0 || lineLimit > MaxLineLimit ? MaxLineLimit : lineLimit),
      colours_(colours), highlightCall_(highlightCall)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    coalesce_.setSingleShot(true);
    coalesce_.setInterval(CoalesceMilliseconds);
    connect(&coalesce_, &QTimer::timeout, this, [this] {
        if (pending_.isEmpty())
            return;
        flush();
        coalesce_.start();
    });
}

void TextPane::appendText(QByteArrayView bytes)
{
    const QByteArray ready = carry_.take(bytes);
    // Only the start of a character so far: it is shown with the block that completes it.
    if (ready.isEmpty() && !bytes.isEmpty())
        return;
    pending_ << termtext::decodeReceived(termtext::normaliseLineEnds(ready));
    pendingSize_ += pending_.last().size();
    // The first text after a quiet spell is drawn at once (an echo must not lag); what follows
    // within the interval is drawn together when it ends, so a flood redraws a few times a second.
    if (!coalesce_.isActive()) {
        flush();
        coalesce_.start();
    } else if (pendingSize_ > MaxPending) {
        flush();
    }
}

void TextPane::setColouring(const Colours &colours, const QString &highlightCall)
{
    // Text received before the change is drawn as it would have been.
    flush();
    colours_ = colours;
    highlightCall_ = highlightCall;
}

void TextPane::flush()
{
    if (pending_.isEmpty())
        return;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const QString &block : std::as_const(pending_))
        appendBlock(cursor, block);
    cursor.endEditBlock();
    pending_.clear();
    pendingSize_ = 0;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TextPane::appendBlock(QTextCursor &cursor, const QString &normalised)
{
    // Over the limit, the pane loses at the top as many characters as the block brings, so the
    // line count stays near the limit at the cost of one delete per block.
    if (document()->blockCount() > lineLimit_) {
        const int end = std::min<int>(int(normalised.size()), document()->characterCount() - 1);
        cursor.setPosition(0);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.movePosition(QTextCursor::End);
    const bool lineOpen = !document()->lastBlock().text().isEmpty();
    for (const QString &piece : termtext::splitPieces(normalised, lineOpen))
        appendPiece(cursor, piece);
}

void TextPane::appendPiece(QTextCursor &cursor, const QString &piece)
{
    if (piece.isEmpty())
        return;
    QColor colour = colours_.normal;
    switch (termtext::pieceColour(piece, highlightCall_)) {
    case termtext::Colour::Header:
        colour = colours_.header;
        break;
    case termtext::Colour::OwnCall:
        colour = colours_.ownCall;
        break;
    case termtext::Colour::Normal:
        break;
    }
    QTextCharFormat format = cursor.charFormat();
    if (format.foreground().color() != colour) {
        format.setForeground(colour);
        cursor.setCharFormat(format);
    }
    cursor.insertText(piece);
}

bool TextPane::event(QEvent *e)
{
    return switchPaneOnTab(e, tabTarget_) || QPlainTextEdit::event(e);
}

void TextPane::contextMenuEvent(QContextMenuEvent *e)
{
    // The pane is read-only: of the usual edit and search commands, those that do not change it.
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("&Copy"), this, &QPlainTextEdit::copy);
    copyAction->setEnabled(textCursor().hasSelection());
    menu.addAction(tr("Select &All"), this, &QPlainTextEdit::selectAll);
    menu.addSeparator();
    menu.addAction(tr("&Find..."), this, [this] { findText(true); });
    menu.addAction(tr("Find &Next"), this, [this] { findText(false); })
        ->setEnabled(!lastFind_.isEmpty());
    menu.exec(e->globalPos());
}

void TextPane::findText(bool askFirst)
{
    if (askFirst) {
        bool ok = false;
        const QString what = QInputDialog::getText(this, tr("Find"), tr("Find what:"),
                                                   QLineEdit::Normal, lastFind_, &ok);
        if (!ok || what.isEmpty())
            return;
        lastFind_ = what;
    }
    if (find(lastFind_))
        return;
    // Not found below: wrap round to the top once.
    moveCursor(QTextCursor::Start);
    find(lastFind_);
}
