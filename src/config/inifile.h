#pragma once
// The settings file with the private-profile read and write rules: names without regard to case,
// the first of two equal keys counts, a write keeps every other byte and replaces the file
// atomically. Used through the Settings port by every part of the program.
#include "filestamp.h"
#include "filewatch.h"
#include "settings.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class IniFile : public Settings
{
public:
    explicit IniFile(QString path, FileWatch::Mode watch = FileWatch::WatchFolder);

    int readInt(QByteArrayView section, QByteArrayView key, int defaultValue) const override;
    QByteArray readString(QByteArrayView section, QByteArrayView key, QByteArrayView defaultValue,
                          int bufferSize) const override;
    void writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value) override;
    void setProblemHandler(ProblemHandler handler) override;

    const QString &path() const { return path_; }
    // How many times the file was taken again from disk (or found missing): a read between two of
    // them costs a hash look-up.
    int loads() const { return loads_; }
    // Whether changes are learnt from the folder's events rather than a look at the file per read.
    bool watchesFolder() const { return watch_.watching(); }

    // The value of a key as stored (blanks and quotes removed), or nothing when the key is absent.
    static std::optional<QByteArray> lookup(const QByteArray &content, QByteArrayView section,
                                            QByteArrayView key);
    // The file content after one write; every other byte stays as it was.
    static QByteArray withValue(const QByteArray &content, QByteArrayView section,
                                QByteArrayView key, QByteArrayView value);

private:
    // The file's keys: the first section of each name (folded to lower case), with the first
    // value of each key name, as stored.
    using Index = QHash<QByteArray, QHash<QByteArray, QByteArray>>;
    static Index parse(const QByteArray &content);
    static std::optional<QByteArray> find(const Index &index, QByteArrayView section,
                                          QByteArrayView key);

    const QByteArray &content() const;
    // The stored value of a key, from the file as parsed at its last change.
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;
    void tell(Problem::Kind kind, const QByteArray &reason) const;

    QString path_;
    // The file is read again only when it changed on disk, so a hand edit is seen at the next read:
    // when its folder told of a change to it, or (without the folder's events) when its stamp
    // changed.
    mutable FileWatch watch_;
    mutable int loads_ = 0;
    mutable QByteArray cache_;
    mutable FileStamp cacheStamp_;
    mutable bool cacheValid_ = false;
    // Why the file on disk was not read (it is then not written over either).
    mutable QByteArray readProblem_;
    // Parsed with the cache, so a read costs a hash look-up however large the file is.
    mutable Index index_;

    ProblemHandler problems_;
    mutable QSet<QByteArray> told_;
    mutable QList<Problem> untold_; // until a handler is set
};
