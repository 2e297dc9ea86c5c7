#pragma once
// Loads the operator's ADIF log off the window's thread, at start and again whenever the file
// changes on disk (a logging program writing a QSO), the newest load winning. Hands its owner
// what the log says is worked, with the counts an operator wants to see. Owned by the HomeStation.
#include "filestamp.h"
#include "latestworker.h"
#include "workedindex.h"

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class CountryTable;

class LogLoader : public QObject
{
    Q_OBJECT
public:
    struct Result {
        QString path;
        std::shared_ptr<const WorkedIndex> worked; // nullptr when the file could not be read
        QString error;                             // why not
        int qsos = 0;
        int skipped = 0;    // damaged or unfinished records
        int unresolved = 0; // QSOs whose country could not be told
    };
    using Loaded = std::function<void(const Result &)>;

    // A change on disk is loaded once the file has been quiet this long.
    static constexpr int SettleMilliseconds = 300;

    explicit LogLoader(Loaded loaded, QObject *parent = nullptr);
    ~LogLoader() override;

    // Loads the file now and watches it; an empty path stops watching.
    void watch(const QString &path, std::shared_ptr<const CountryTable> countries);

    // Reads and indexes one log: the work of one load, on whatever thread calls it.
    static Result load(const QString &path, const CountryTable &countries);

private:
    void followFile();
    void onChange();
    void reload();

    Loaded loaded_;
    QString path_;
    FileStamp loadedStamp_; // of the file as the newest load found it
    std::shared_ptr<const CountryTable> countries_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    LatestWorker worker_;
};
