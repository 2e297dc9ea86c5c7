#pragma once
// The settings port: integer and string reads and whole-value writes of one key of the INI file.
// Implemented by IniFile; every part of the program reads its keys through it at the moment it
// needs them.
#include "settingskeys.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

class Settings
{
public:
    virtual ~Settings() = default;

    // Absent key: the default. Present key: the number at the start of its value (0 if none).
    virtual int readInt(QByteArrayView section, QByteArrayView key, int defaultValue) const = 0;
    // Absent key: the default. Either way cut to bufferSize - 1 bytes.
    virtual QByteArray readString(QByteArrayView section, QByteArrayView key,
                                  QByteArrayView defaultValue, int bufferSize) const = 0;
    // Replaces the key's whole value; creates file, section and key as needed. A write that fails
    // leaves the file as it was.
    virtual void writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value) = 0;
    // A read or write of the file that failed, and why (the system's words).
    struct Problem {
        enum Kind { Read, Write } kind;
        QByteArray file;
        QByteArray reason;
    };
    // Where failed reads and writes are told, once for each kind and reason (the terminal).
    // Failures from before a handler is set are told to the first one.
    using ProblemHandler = std::function<void(const Problem &problem)>;
    virtual void setProblemHandler(ProblemHandler handler) { (void)handler; }

    // Whether the file holds the key at all: an absent key reads as whatever default is asked for.
    bool holds(QByteArrayView section, QByteArrayView key) const
    {
        return readString(section, key, "0", 2) == readString(section, key, "1", 2);
    }

    int read(const IntKey &key) const { return readInt(key.section, key.name, key.defaultValue); }
    QByteArray read(const StringKey &key) const
    {
        return readString(key.section, key.name, key.defaultValue, key.bufferSize);
    }
    template <typename Key> void write(const Key &key, QByteArrayView value)
    {
        writeString(key.section, key.name, value);
    }
};

// Cuts a text to what a buffer of the given size holds with its terminating NUL.
QByteArray cutToBuffer(QByteArrayView text, int bufferSize);
