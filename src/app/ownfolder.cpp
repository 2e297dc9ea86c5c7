/*
 * Makes the client's own folder under the writable generic config location the working folder,
 * creating it first when missing and, only then, copying the example connect script out of the
 * program's resources into it. enter() returns the text of the first step that failed, or an empty
 * text once the folder is current.
 */
#include "ownfolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ownfolder {

namespace {

constexpr char ExampleScript[] = ":/example/login.scr";
constexpr char ScriptName[] = "login.scr";

} // namespace

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/duzezevevo");
}

QString enter()
{
    const QString folder = path();
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder))
            return QStringLiteral("Cannot create the folder %1.").arg(folder);
        // Only on the first start: a script the operator deleted or changed stays so.
        const QString script = folder + u'/' + QLatin1String(ScriptName);
        if (!QFile::copy(QLatin1String(ExampleScript), script))
            return QStringLiteral("Cannot write %1.").arg(script);
        // A file copied out of Qt's resources comes out read-only, so the owner is given write
        // access to edit the script.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther);
    }
    if (!QDir::setCurrent(folder))
        return QStringLiteral("Cannot work in the folder %1.").arg(folder);
    return {};
}

} // namespace ownfolder
