#pragma once
// Where the settings file lives: the working directory at start-up plus "/DORIVIDE.INI".
// Built once by the application before any setting is read, then only read.
#include <QString>

void buildSettingsPath();
QString settingsPath();
