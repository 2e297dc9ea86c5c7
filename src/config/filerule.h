#pragma once
// The one rule by which the program reads a file it is given (the settings file, a connect script,
// the beacon text, the country file, the log, a sound): a regular file only, opened without
// blocking (a FIFO never waits for a writer), never read past the size its kind may have. What is
// refused comes back in words for the operator, for the reader to put in its one terminal line;
// ProblemMemory keeps a reader from telling the same problem twice. Used by IniFile, the script
// interpreter, the beacon, the HomeStation, the log loader and the sound speaker.
#include "filestamp.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace filerule {

// A kind of file: its name in the operator's words and the most it may hold.
struct Kind {
    const char *name;
    qint64 maxBytes;
};

inline constexpr qint64 KiB = 1024;
inline constexpr qint64 MiB = 1024 * KiB;
inline constexpr qint64 GiB = 1024 * MiB;

// A settings file is a few kilobytes; it is read on the window's thread after every change.
inline constexpr Kind SettingsFile{"a settings file", 1 * MiB};
// A login takes a few lines.
inline constexpr Kind ConnectScript{"a connect script", 1 * MiB};
// A beacon goes out on the air every interval, in frames of 255 bytes: a few lines of text.
inline constexpr Kind BeaconText{"a beacon text", 4 * KiB};
// cty.dat has a third of a megabyte.
inline constexpr Kind CountryFile{"a country file", 8 * MiB};
// Some operators log for decades; the log is read on a worker thread.
inline constexpr Kind Log{"a log", 1 * GiB};

struct Read {
    QByteArray bytes;     // what was read: the whole file, or its first bytes when asked for
    QByteArray problem;   // why nothing was read, in the operator's words; empty when it was read
    bool missing = false; // nothing at the path at all (problem says so too)
    FileStamp stamp;      // of the file as it was opened (a default stamp when it was not)

    bool ok() const { return problem.isEmpty(); }
};

// Reads the file at `path` whole (or only its first `firstBytes` bytes, when not negative) by the
// rule for files of the kind. Reads on the calling thread: a log is read on a worker.
Read read(const QString &path, const Kind &kind, qint64 firstBytes = -1);

// The words for a file of `size` bytes that is larger than its kind may be.
QByteArray tooLarge(qint64 size, const Kind &kind);

// Remembers the problem last told for each file, so that a file read again and again (the log at
// every change in its folder, a script at every connection) is told about once until its problem
// changes or it was read.
class ProblemMemory
{
public:
    // Whether the problem is news for this file (it is then remembered as told).
    bool isNews(const QString &path, const QByteArray &problem);
    // The file was read: its next problem is news again.
    void forget(const QString &path) { told_.remove(path); }

private:
    QHash<QString, QByteArray> told_;
};

} // namespace filerule
