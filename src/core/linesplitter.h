#pragma once
// Cuts received blocks into lines in memory: a line ends at LF, CR LF or a lone CR, and a line
// cut across two blocks is joined first. Used by the router to find spot lines while online.
#include <QByteArray>
#include <QByteArrayView>

#include <functional>

class LineSplitter
{
public:
    // A node that never ends its line must not grow memory: past this many bytes the rest of the
    // line is dropped (no spot line comes near it).
    static constexpr qsizetype MaxLine = 4096;

    using LineHandler = std::function<void(QByteArrayView line)>;

    // Calls onLine for every line the block finishes, in order, without its line end.
    void feed(QByteArrayView block, const LineHandler &onLine);
    // Forgets an unfinished line (the connection went down).
    void reset();
    // Ends the unfinished line here, as if a line end had come (a prompt that is followed by a
    // spot line of its own).
    void endOpenLine(const LineHandler &onLine);

    qsizetype pendingSize() const { return tail_.size(); }
    // The unfinished line so far (at most MaxLine bytes of it).
    QByteArrayView openLine() const { return tail_; }

private:
    void keep(QByteArrayView part);

    QByteArray tail_;
    // The last block ended in CR: an LF that starts the next one belongs to it.
    bool skipLf_ = false;
};
