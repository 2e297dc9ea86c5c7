/*
 * Builds stamps from stat data; of() gives a default stamp, with exists false, when stat fails.
 */
#include "filestamp.h"

#include <QFile>

#include <sys/stat.h>

FileStamp FileStamp::of(const QString &path)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return from(st);
}

FileStamp FileStamp::from(const struct stat &st)
{
    // Reaching here means stat succeeded, so exists is always true.
    return {true,
            S_ISREG(st.st_mode),
            static_cast<qint64>(st.st_ino),
            static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec),
            static_cast<qint64>(st.st_mtim.tv_nsec)};
}
