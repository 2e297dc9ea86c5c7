#pragma once
// The file chooser of the Properties pages: an open-file dialog over an existing file with a list
// of filters, the first one selected (the program's four, script files first, unless the page names
// others). Returns the chosen file's full path, or an empty text when nothing was chosen. The
// process's current directory stays where it is, so relative names in the settings file keep
// resolving against the folder the program was started from.
#include "windowtexts.h"

#include <QString>

#include <span>

class QWidget;

// The longest path the settings file keeps for a script, beacon, country or log file.
inline constexpr int MaxChosenPath = 259;

// current, when it names a file, is where the dialog opens, with that file selected.
QString fileChooser(const QString &title, QWidget *owner,
                    std::span<const char *const> filters = windowtexts::ChooserFilters,
                    const QString &current = {});
