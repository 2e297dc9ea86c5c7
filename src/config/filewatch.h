#pragma once
// Tells whether a file may have changed since it was last asked, without a look at the file while
// nothing happened to it: a watch on its folder (inotify), drained with one non-blocking read per
// question. Where no watch can be trusted (no inotify, a remote file system, a link, a relative
// path, the folder gone) every question answers Unknown and the caller looks at the file itself.
// Used by IniFile,
// whose every read must see the file as it is now.
#include <QByteArray>
#include <QString>

class FileWatch
{
public:
    enum Answer {
        Unchanged, // nothing happened to the file since the last question
        Changed,   // something did (or events were lost): read it again
        Unknown,   // no watch: compare the file's stamp
    };
    // Watching can be turned off, for the operator's odd set-ups and for tests of the other way.
    enum Mode { WatchFolder, NoWatch };

    explicit FileWatch(const QString &path, Mode mode = WatchFolder);
    ~FileWatch();
    FileWatch(const FileWatch &) = delete;
    FileWatch &operator=(const FileWatch &) = delete;

    Answer ask();
    bool watching() const { return fd_ >= 0; }

private:
    void stopWatching();
    // The file may change without an event in its folder: a symbolic link (its target lies
    // elsewhere) or a file with another name (a hard link) elsewhere.
    bool changesUnseen() const;

    QByteArray path_;
    QByteArray name_;
    int fd_ = -1;
};
