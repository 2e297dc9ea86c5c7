#include "textpane.h"

#include "codepage.h"
#include "promptline.h"
#include "tabswitch.h"
#include "termtext.h"
#include "windowtexts.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>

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
    endOfRead_.setSingleShot(true);
    endOfRead_.setInterval(0);
    connect(&endOfRead_, &QTimer::timeout, this, &TextPane::showHeldText);

    newTextSign_ = new QToolButton(this);
    newTextSign_->setText(tr(windowtexts::NewTextBelow));
    newTextSign_->setToolTip(tr("New text arrived: go to the end"));
    newTextSign_->setCursor(Qt::ArrowCursor);
    newTextSign_->setFocusPolicy(Qt::NoFocus);
    newTextSign_->hide();
    connect(newTextSign_, &QToolButton::clicked, this, &TextPane::scrollToEnd);
    // Back at the end, by any means: the sign has said what it had to say.
    const auto hideAtEnd = [this] {
        if (verticalScrollBar()->value() >= verticalScrollBar()->maximum())
            newTextSign_->hide();
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, hideAtEnd);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, hideAtEnd);
}

void TextPane::appendText(QByteArrayView bytes)
{
    // A spot that comes a while after the node's prompt starts a line of its own, as the router
    // takes it.
    const qint64 t = clock_ ? clock_->milliseconds() : QDateTime::currentMSecsSinceEpoch();
    const qint64 pause = t - lastAppendMs_;
    lastAppendMs_ = t;
    if (pause >= promptline::PauseMs && promptline::breaksOpenLine(openLineEnd(), bytes, pause))
        queue(QStringLiteral("\n"));
    const ReceivedDecoder::Text decoded = decoder_.decode(termtext::normaliseLineEnds(bytes));
    retract(decoded.retract);
    const QString text = termtext::dropControls(decoded.text);
    // A read of nothing still marks a line break; text made only of held bytes or controls shows
    // nothing.
    if (!text.isEmpty() || bytes.isEmpty())
        queue(text);
    if (decoder_.holding())
        endOfRead_.start();
}

void TextPane::connectionStarted()
{
    showHeldText();
    decoder_.startConnection();
}

void TextPane::endOpenLine()
{
    showHeldText();
    flush();
    if (document()->lastBlock().length() > 1)
        queue(QStringLiteral("\n"));
}

void TextPane::appendEcho(QByteArrayView line)
{
    showHeldText();
    decoder_.settle();
    // The leading line end finishes a line the node left open; on a fresh line it is dropped.
    queue(u'\n' + termtext::dropControls(
                      oemToUnicode(windowtexts::EchoPrefix + termtext::normaliseLineEnds(line))));
}

QByteArray TextPane::openLineEnd() const
{
    // Enough of the end of the line for its last characters other than blanks.
    constexpr qsizetype Enough = 64;
    QString tail;
    for (auto it = pending_.crbegin(); it != pending_.crend(); ++it) {
        const qsizetype lf = it->lastIndexOf(u'\n');
        tail.prepend(QStringView(*it).sliced(lf + 1).right(Enough));
        if (lf >= 0 || tail.size() >= Enough)
            return tail.toLatin1();
    }
    const QTextBlock last = document()->lastBlock();
    if (last.length() > 1)
        tail.prepend(last.text().right(Enough));
    return tail.toLatin1();
}

void TextPane::showHeldText()
{
    endOfRead_.stop();
    const QString held = decoder_.endOfRead();
    if (!held.isEmpty())
        queue(held);
}

void TextPane::queue(const QString &text)
{
    pending_ << text;
    pendingSize_ += text.size();
    // The first text after a quiet spell is drawn at once (an echo must not lag); what follows
    // within the interval is drawn together when it ends, so a flood redraws a few times a second.
    if (!coalesce_.isActive()) {
        flush();
        coalesce_.start();
    } else if (pendingSize_ > MaxPending) {
        flush();
    }
}

void TextPane::retract(qsizetype count)
{
    if (count <= 0)
        return;
    if (!pending_.isEmpty()) {
        QString &last = pending_.last();
        const qsizetype cut = std::min(count, last.size());
        last.chop(cut);
        pendingSize_ -= cut;
        count -= cut;
        if (last.isEmpty())
            pending_.removeLast();
    }
    // A line cut for its length did not draw what is taken back: the mark stays.
    if (count > 0 && document()->lastBlock().length() - 1 <= termtext::MaxLineLength) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, int(count));
        cursor.removeSelectedText();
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
    QScrollBar *bar = verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    const int firstShown = bar->value();
    trimmedLines_ = 0;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const QString &block : std::as_const(pending_))
        appendBlock(cursor, block);
    cursor.endEditBlock();
    pending_.clear();
    pendingSize_ = 0;
    if (atEnd) {
        scrollToEnd();
        return;
    }
    // The operator reads further up: the view stays on the same lines, and the sign says that
    // there is new text below.
    bar->setValue(std::max(0, firstShown - trimmedLines_));
    placeNewTextSign();
    newTextSign_->show();
}

void TextPane::scrollToEnd()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TextPane::placeNewTextSign()
{
    newTextSign_->adjustSize();
    const QRect area = viewport()->geometry();
    const int margin = 6;
    newTextSign_->move(area.right() - newTextSign_->width() - margin,
                       area.bottom() - newTextSign_->height() - margin);
    newTextSign_->raise();
}

void TextPane::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    placeNewTextSign();
}

void TextPane::appendBlock(QTextCursor &cursor, const QString &normalised)
{
    // A line too long to show is cut with a mark, and what the node sends of it after that costs
    // no more than reading it: the open line is never copied or laid out beyond the limit.
    const QString text = termtext::fitLines(normalised, document()->lastBlock().length() - 1);
    if (text.isEmpty() && !normalised.isEmpty())
        return;
    // Over the limit, the pane loses at the top as many characters as the block brings, so the
    // line count stays near the limit at the cost of one delete per block.
    if (document()->blockCount() > lineLimit_) {
        const int blocks = document()->blockCount();
        const int end = std::min<int>(int(text.size()), document()->characterCount() - 1);
        cursor.setPosition(0);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        trimmedLines_ += blocks - document()->blockCount();
    }
    // By position: moving the cursor to the end would lay the open line out for every block.
    cursor.setPosition(document()->characterCount() - 1);
    // A block continues the line the previous one left open, in that line's colour.
    const bool lineOpen = document()->lastBlock().length() > 1;
    const QStringList pieces = termtext::splitPieces(text, lineOpen);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString open = i == 0 && lineOpen ? document()->lastBlock().text() : QString();
        appendPiece(cursor, pieces[i], open);
    }
}

void TextPane::appendPiece(QTextCursor &cursor, const QString &piece, const QString &lineSoFar)
{
    if (piece.isEmpty())
        return;
    QColor colour = colours_.normal;
    switch (termtext::pieceColour(lineSoFar + piece, highlightCall_)) {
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
