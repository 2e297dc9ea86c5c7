#pragma once
// What an operator may name where a file of some kind belongs and that is no such file: a FIFO, a
// device, a folder, a file larger than its kind may be. The tests of each reader put one in place
// and expect the file rule's words for it in the reader's terminal line.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace nofile {

// The columns "kind" and "problem", with the rows that every reader refuses in the same words; a
// test adds the rows of its own (too large, missing).
inline void addCommonRows()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("problem");
    QTest::newRow("FIFO") << QByteArray("fifo") << QByteArray("a named pipe, not a regular file");
    QTest::newRow("/dev/zero") << QByteArray("/dev/zero")
                               << QByteArray("a device, not a regular file");
    QTest::newRow("folder") << QByteArray("folder") << QByteArray("a folder, not a regular file");
}

// Puts the kind at `path` ("large": a sparse file of `largeBytes`, "missing": nothing) and returns
// the name to give the reader: the path, or the device itself for "/dev/zero". Empty when it could
// not be made.
inline QByteArray make(const QByteArray &kind, const QByteArray &path, qint64 largeBytes = 0)
{
    if (kind == "fifo")
        return ::mkfifo(path.constData(), 0600) == 0 ? path : QByteArray();
    if (kind == "folder")
        return QDir().mkdir(QFile::decodeName(path)) ? path : QByteArray();
    if (kind == "large") {
        QFile file(QFile::decodeName(path));
        return file.open(QIODevice::WriteOnly) && file.resize(largeBytes) ? path : QByteArray();
    }
    if (kind.startsWith('/'))
        return kind;
    return path;
}

} // namespace nofile
