/*
 * Builds the settings path once from the working directory; later directory changes leave it as
 * built.
 */
#include "settingspath.h"

#include <QDir>

namespace {
QString &storedPath()
{
    static QString path;
    return path;
}
} // namespace

void buildSettingsPath()
{
    if (storedPath().isEmpty())
        storedPath() = QDir::currentPath() + QStringLiteral("/DORIVIDE.INI");
}

QString settingsPath()
{
    buildSettingsPath();
    return storedPath();
}
