#pragma once
// A file written into a test's temporary folder, for the settings that name files (scripts,
// beacon texts): its name as the settings file holds it.
#include <QFile>
#include <QTemporaryDir>

inline QByteArray writeTempFile(const QTemporaryDir &dir, const char *name,
                                const QByteArray &content)
{
    QFile f(dir.filePath(QString::fromLatin1(name)));
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return QFile::encodeName(f.fileName());
}
