#pragma once
// The terminal's text pane: shows every block the links receive (the session's Terminal port) and
// every echoed input line, coloured by piece, trimmed at the top once over its line limit. Owned by
// TerminalWindow; tabs to InputPane.
#include "ports.h"
#include "termtext.h"

#include <QByteArrayView>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

class TextPane : public QPlainTextEdit, public Terminal
{
    Q_OBJECT
public:
    static constexpr int MaxLineLimit = 500;
    // Blocks that arrive faster than the eye can follow are drawn together after this delay.
    static constexpr int CoalesceMilliseconds = 250;
    // A flood is drawn in slices of this many characters, so waiting text stays small.
    static constexpr qsizetype MaxPending = 32 * 1024;

    struct Colours {
        QColor header;
        QColor normal;
        QColor ownCall;
    };

    TextPane(int lineLimit, const Colours &colours, const QString &highlightCall,
             QWidget *parent = nullptr);

    void appendText(QByteArrayView bytes) override;
    // Draws what is waiting at once (the coalescing timer does this on its own).
    void flush();
    void setTabTarget(QWidget *target) { tabTarget_ = target; }
    // New colours and a new call to highlight for the text that comes next; what is already shown
    // keeps its colours.
    void setColouring(const Colours &colours, const QString &highlightCall);
    int lineLimit() const { return lineLimit_; }

protected:
    bool event(QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void appendBlock(QTextCursor &cursor, const QString &normalised);
    void appendPiece(QTextCursor &cursor, const QString &piece);
    void findText(bool askFirst);

    int lineLimit_;
    Colours colours_;
    QString highlightCall_;
    QWidget *tabTarget_ = nullptr;
    termtext::Utf8Carry carry_;
    QStringList pending_;
    qsizetype pendingSize_ = 0;
    QTimer coalesce_;
    QString lastFind_;
};
