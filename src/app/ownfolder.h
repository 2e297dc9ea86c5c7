#pragma once
// The folder the client runs in when the desktop's menu starts it (option --own-folder): one of its
// own under the XDG config folder, created on the first start with the example connect script, so
// the settings file, scripts and sound files have a home. Started from a terminal without the
// option, the client keeps the folder it was started in. Used by main() before the settings path
// is built.
#include <QString>

namespace ownfolder {

inline constexpr char Option[] = "--own-folder";

// $XDG_CONFIG_HOME/duzezevevo (~/.config/duzezevevo when the variable is not set).
QString path();
// Creates the folder when it is missing, with the example connect script, and makes it the
// working folder. Returns what went wrong, or an empty text.
QString enter();

} // namespace ownfolder
