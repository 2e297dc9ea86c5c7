#pragma once
// What tells one state of a file on disk from another without reading it: whether it exists, is a
// plain file, and its inode, size and modification time to the nanosecond. A file rewritten in
// place or replaced by another (a rename) gets a new stamp. Used by the settings file to parse
// again only after a change, and by the log loader to load a log again only after one.
#include <QString>

struct stat;

struct FileStamp {
    bool exists = false;
    bool regular = false;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const FileStamp &) const = default;

    // The stamp of the file at the path now; a default stamp when there is none.
    static FileStamp of(const QString &path);
    // The stamp of what a stat() or fstat() call found.
    static FileStamp from(const struct stat &st);
};
