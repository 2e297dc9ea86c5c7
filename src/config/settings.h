#pragma once
// The settings port: integer and string reads and whole-value writes of one key of the INI file.
// Implemented by IniFile; every part of the program reads its keys through it at the moment it
// needs them.
#include "settingskeys.h"

#include <QByteArray>
#include <QByteArrayView>

class Settings
{
public:
    virtual ~Settings() = default;

    // Absent key: the default. Present key: the number at the start of its value (0 if none).
    virtual int readInt(QByteArrayView section, QByteArrayView key, int defaultValue) const = 0;
    // Absent key: the default. Either way cut to bufferSize - 1 bytes.
    virtual QByteArray readString(QByteArrayView section, QByteArrayView key,
                                  QByteArrayView defaultValue, int bufferSize) const = 0;
    // Replaces the key's whole value; creates file, section and key as needed. Failures are silent.
    virtual void writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value) = 0;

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
