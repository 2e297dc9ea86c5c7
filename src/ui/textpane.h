#pragma once
// The terminal's text pane: shows every block the links receive (the session's Terminal port) and
// every echoed input line, coloured by piece, trimmed at the top once over its line limit, each
// line cut at the longest the pane shows. It follows new text while the view is at the end and
// otherwise shows that new text arrived. Owned by TerminalWindow; tabs to InputPane.
#include "ports.h"
#include "receiveddecoder.h"

#include <QAbstractButton>
#include <QByteArrayView>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

class TextPane : public QPlainTextEdit, public Terminal
{
    Q_OBJECT
public:
    static constexpr int MaxLineLimit = 500;
    // Blocks that arrive faster than the eye can follow are drawn together after this delay: a
    // flood of a thousand lines a second is drawn twice a second, each time with the lines that
    // are new on screen laid out and painted.
    static constexpr int CoalesceMilliseconds = 500;
    // A flood is drawn in slices of this many characters, so waiting text stays small (a thousand
    // spot lines a second come to about 40,000 characters in the delay above).
    static constexpr qsizetype MaxPending = 64 * 1024;

    struct Colours {
        QColor header;
        QColor normal;
        QColor ownCall;
    };

    TextPane(int lineLimit, const Colours &colours, const QString &highlightCall,
             QWidget *parent = nullptr);

    void appendText(QByteArrayView bytes) override;
    void connectionStarted() override;
    void endOpenLine() override;
    // A line the operator typed, in the OEM code page, shown behind ":>" on a line of its own.
    void appendEcho(QByteArrayView line);
    // A line the program sent for the operator, without its line end: shown as a typed one.
    void echo(QByteArrayView line) override { appendEcho(line.toByteArray() + '\n'); }
    // How the text of every connection is decoded (read from the settings at start-up).
    void setEncoding(ReceivedDecoder::Encoding encoding) { decoder_ = ReceivedDecoder(encoding); }
    // Draws what is waiting at once (the coalescing timer does this on its own).
    void flush();
    void setTabTarget(QWidget *target) { tabTarget_ = target; }
    // The clock that times the pauses between blocks (none: the system's).
    void setClock(const Clock *clock) { clock_ = clock; }
    // New colours and a new call to highlight for the text that comes next; what is already shown
    // keeps its colours.
    void setColouring(const Colours &colours, const QString &highlightCall);
    int lineLimit() const { return lineLimit_; }
    // Shown while new text arrived below the part of the pane the operator is reading.
    QAbstractButton *newTextSign() const { return newTextSign_; }

protected:
    bool event(QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void queue(const QString &text);
    // Takes back the last characters drawn (or waiting to be drawn).
    void retract(qsizetype count);
    void showHeldText();
    // The last characters of the open line (drawn or waiting to be), as bytes.
    QByteArray openLineEnd() const;
    void appendBlock(QTextCursor &cursor, const QString &normalised);
    void appendPiece(QTextCursor &cursor, const QString &piece, const QString &lineSoFar);
    void scrollToEnd();
    void placeNewTextSign();
    void findText(bool askFirst);

    int lineLimit_;
    Colours colours_;
    QString highlightCall_;
    QWidget *tabTarget_ = nullptr;
    ReceivedDecoder decoder_;
    // Fires once control is back in the event loop: the read that held a character has ended.
    QTimer endOfRead_;
    QStringList pending_;
    qsizetype pendingSize_ = 0;
    int trimmedLines_ = 0; // lines trimmed at the top during one flush
    QTimer coalesce_;
    const Clock *clock_ = nullptr;
    qint64 lastAppendMs_ = 0;
    QAbstractButton *newTextSign_;
    QString lastFind_;
};
