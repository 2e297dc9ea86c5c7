#include "filewatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Files another machine changes raise no event here.
bool isRemote(const QByteArray &folder)
{
    struct statfs fs {
    };
    if (::statfs(folder.constData(), &fs) != 0)
        return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CODA_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

// A folder reached through a link may later be another folder with the same path.
bool isOwnPath(const QByteArray &folder)
{
    char *real = ::realpath(folder.constData(), nullptr);
    if (!real)
        return false;
    const bool same = folder == real;
    std::free(real);
    return same;
}

} // namespace

FileWatch::FileWatch(const QString &path, Mode mode)
{
    const QFileInfo info(path);
    path_ = QFile::encodeName(info.absoluteFilePath());
    name_ = QFile::encodeName(info.fileName());
    // A relative path names another file once the working folder changes.
    if (mode == NoWatch || name_.isEmpty() || QDir::isRelativePath(path))
        return;
    const QByteArray folder = QFile::encodeName(QDir::cleanPath(info.absolutePath()));
    if (!isOwnPath(folder) || isRemote(folder) || changesUnseen())
        return;
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return;
    // Everything that changes the file's bytes, its stamp or what the name points at, and the
    // folder itself going away.
    const uint32_t events = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                            IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (::inotify_add_watch(fd_, folder.constData(), events) < 0)
        stopWatching();
}

FileWatch::~FileWatch()
{
    stopWatching();
}

void FileWatch::stopWatching()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool FileWatch::changesUnseen() const
{
    struct stat st {
    };
    if (::lstat(path_.constData(), &st) != 0)
        return false; // no file yet: its creation is an event of the folder
    return S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1);
}

FileWatch::Answer FileWatch::ask()
{
    if (fd_ < 0)
        return Unknown;
    bool changed = false;
    bool folderGone = false;
    for (;;) {
        alignas(struct inotify_event) char buffer[4096];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0 && errno != EAGAIN)
                folderGone = true; // the watch is broken: trust it no more
            break;
        }
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW)
                changed = true; // events were lost, ours among them perhaps
            else if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))
                folderGone = true;
            else if (event->len > 0 &&
                     std::strncmp(event->name, name_.constData(), event->len) == 0)
                changed = true;
        }
    }
    if (folderGone) {
        // The path now names another folder, or none: the watch no longer speaks for it.
        stopWatching();
        return Changed;
    }
    if (changed && changesUnseen())
        stopWatching();
    return changed ? Changed : Unchanged;
}
