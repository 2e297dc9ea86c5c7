#include "filerule.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filerule {
namespace {

QByteArray errorText(int error)
{
    return QByteArray(std::strerror(error));
}

QByteArray notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder, not a regular file";
    if (S_ISFIFO(mode))
        return "a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a regular file";
    if (S_ISSOCK(mode))
        return "a socket, not a regular file";
    return "not a regular file";
}

QByteArray sizeText(qint64 bytes)
{
    if (bytes % GiB == 0)
        return QByteArray::number(bytes / GiB) + " GB";
    if (bytes % MiB == 0)
        return QByteArray::number(bytes / MiB) + " MB";
    if (bytes % KiB == 0)
        return QByteArray::number(bytes / KiB) + " KB";
    return QByteArray::number(bytes) + " bytes";
}

// Closes the descriptor whichever way the read ends.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

QByteArray tooLarge(qint64 size, const Kind &kind)
{
    return QByteArray::number(size) + " bytes, more than " + kind.name + " may have (" +
           sizeText(kind.maxBytes) + ')';
}

Read read(const QString &path, const Kind &kind, qint64 firstBytes)
{
    Read result;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {
    };
    // Looked at before it is opened: opening a device may already do something (a line hangs up,
    // a tape rewinds), and there is no reason to open what is refused anyway.
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0) {
        const int error = name.isEmpty() ? ENOENT : errno;
        result.missing = error == ENOENT;
        result.problem = errorText(error);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.problem = notRegular(st.st_mode);
        return result;
    }
    // Without blocking: what stood at the path a moment ago may be a FIFO by now, and opening a
    // FIFO for reading would wait for a writer. What counts is what was opened.
    Descriptor file{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        const int error = errno;
        result.missing = error == ENOENT;
        result.problem = errorText(error);
        return result;
    }
    if (::fstat(file.fd, &st) != 0) {
        result.problem = errorText(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.problem = notRegular(st.st_mode);
        return result;
    }
    if (st.st_size > kind.maxBytes) {
        result.problem = tooLarge(st.st_size, kind);
        return result;
    }
    // A file that grows while it is read is still read no further than its kind allows; one more
    // byte than that tells that it grew too large.
    const bool whole = firstBytes < 0;
    const qint64 limit = whole ? kind.maxBytes + 1 : qMin(firstBytes, kind.maxBytes);
    constexpr qint64 Chunk = 256 * KiB;
    QByteArray bytes;
    bytes.reserve(qsizetype(qMin<qint64>(st.st_size + 1, limit)));
    while (bytes.size() < limit) {
        const qsizetype at = bytes.size();
        const qint64 room = qMin(Chunk, limit - at);
        bytes.resize(at + qsizetype(room));
        const ssize_t n = ::read(file.fd, bytes.data() + at, size_t(room));
        if (n < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (n < 0) {
            result.problem = errorText(errno);
            return result;
        }
        bytes.resize(at + qsizetype(n));
        if (n == 0)
            break;
    }
    if (whole && bytes.size() > kind.maxBytes) {
        result.problem = tooLarge(bytes.size(), kind);
        return result;
    }
    result.bytes = std::move(bytes);
    result.stamp = FileStamp::from(st);
    return result;
}

bool ProblemMemory::isNews(const QString &path, const QByteArray &problem)
{
    const auto told = told_.constFind(path);
    if (told != told_.cend() && *told == problem)
        return false;
    told_.insert(path, problem);
    return true;
}

} // namespace filerule
