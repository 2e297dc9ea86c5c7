#include "logloader.h"

#include "adiflog.h"
#include "countrytable.h"
#include "filerule.h"

#include <QFileInfo>

LogLoader::LogLoader(Loaded loaded, QObject *parent) : QObject(parent), loaded_(std::move(loaded))
{
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &LogLoader::reload);
    // A logging program may rewrite the file or replace it by a new one: both the file and its
    // folder are watched.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LogLoader::onChange);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LogLoader::onChange);
}

LogLoader::~LogLoader() = default;

void LogLoader::watch(const QString &path, std::shared_ptr<const CountryTable> countries)
{
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    settle_.stop();
    path_ = path;
    countries_ = std::move(countries);
    if (path_.isEmpty())
        return;
    const QString folder = QFileInfo(path_).absolutePath();
    if (QFileInfo(folder).isDir())
        watcher_.addPath(folder);
    reload();
}

// A file replaced by another drops out of the watch, and a file created later was never in it:
// the file now at the path is watched.
void LogLoader::followFile()
{
    if (!watcher_.files().contains(path_) && FileStamp::of(path_).regular)
        watcher_.addPath(path_);
}

void LogLoader::onChange()
{
    followFile();
    // The folder is watched for a log replaced by a new file; another file written there (the
    // settings file beside the log) leaves the log as it was.
    if (FileStamp::of(path_) == loadedStamp_)
        return;
    settle_.start();
}

void LogLoader::reload()
{
    if (path_.isEmpty() || !countries_)
        return;
    followFile();
    // Taken before the read: a write during it changes the stamp again and loads once more.
    loadedStamp_ = FileStamp::of(path_);
    worker_.post([path = path_, countries = countries_, this]() -> LatestWorker::Done {
        auto result = std::make_shared<Result>(load(path, *countries));
        return [this, result] {
            // A load of a file the operator no longer uses is of no interest.
            if (result->path == path_)
                loaded_(*result);
        };
    });
}

LogLoader::Result LogLoader::load(const QString &path, const CountryTable &countries)
{
    Result result;
    result.path = path;
    // By the rule for files: a FIFO never holds this worker, /dev/zero is never read.
    const filerule::Read read = filerule::read(path, filerule::Log);
    if (!read.ok()) {
        result.error = QString::fromLocal8Bit(read.problem);
        return result;
    }
    const AdifLog log = adif::read(read.bytes);
    auto worked = std::make_shared<WorkedIndex>(WorkedIndex::build(log.qsos, countries));
    result.qsos = int(log.qsos.size());
    result.skipped = log.skipped;
    result.unresolved = worked->unresolved();
    result.worked = std::move(worked);
    return result;
}
