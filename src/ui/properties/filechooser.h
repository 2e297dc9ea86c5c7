#pragma once
// The file chooser of the Properties pages: an open-file dialog over an existing file with the
// program's four filters (script files first). Returns the chosen file's full path, or an empty
// text when nothing was chosen. The process's current directory stays where it is, so relative
// names in the settings file keep resolving against the folder the program was started from.
#include <QString>

class QWidget;

// The longest path the settings file keeps for a script or beacon file.
inline constexpr int MaxChosenPath = 259;

QString fileChooser(const QString &title, QWidget *owner);
