#pragma once
// The stations heard on the radio ports: every frame received counts, whoever it was for. Keeps
// the first and last time each station was heard (seconds since 1970, UTC), per port, newest
// first, bounded. The engine reports new and returning stations to the client from it and shows
// it on its console.
#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

class HeardList
{
public:
    struct Entry {
        QByteArray call;
        int port = 0;
        qint64 first = 0;
        qint64 last = 0;
        qint64 frames = 0;
    };
    static constexpr qsizetype MaxEntries = 200;

    // Counts a frame from call; returns the entry as it was before (nothing for a new station),
    // so that the caller can tell a new or long-silent station from a busy one.
    std::optional<Entry> record(const QByteArray &call, int port, qint64 now);
    // Newest first.
    const QList<Entry> &entries() const { return entries_; }

private:
    QList<Entry> entries_;
};
