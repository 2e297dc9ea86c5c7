#pragma once
// The settings file with the private-profile read and write rules: names without regard to case,
// the first of two equal keys counts, a write keeps every other byte and replaces the file
// atomically. Used through the Settings port by every part of the program.
#include "settings.h"

#include <QString>

#include <optional>

class IniFile : public Settings
{
public:
    explicit IniFile(QString path);

    int readInt(QByteArrayView section, QByteArrayView key, int defaultValue) const override;
    QByteArray readString(QByteArrayView section, QByteArrayView key, QByteArrayView defaultValue,
                          int bufferSize) const override;
    void writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value) override;

    const QString &path() const { return path_; }

    // The value of a key as stored (blanks and quotes removed), or nothing when the key is absent.
    static std::optional<QByteArray> lookup(const QByteArray &content, QByteArrayView section,
                                            QByteArrayView key);
    // The file content after one write; every other byte stays as it was.
    static QByteArray withValue(const QByteArray &content, QByteArrayView section,
                                QByteArrayView key, QByteArrayView value);

private:
    const QByteArray &content() const;

    QString path_;
    // The file is read again only when it changed on disk, so a hand edit is seen at the next read.
    struct Stamp {
        bool exists = false;
        qint64 inode = 0, size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(const QString &path);
    mutable QByteArray cache_;
    mutable Stamp cacheStamp_;
    mutable bool cacheValid_ = false;
};
