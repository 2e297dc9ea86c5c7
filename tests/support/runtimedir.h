#pragma once
// A runtime directory of the test's own: the packet-engine socket lives there, so a test's engine
// never meets another test's (or a developer's) engine, even when tests run in parallel.
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

struct PrivateRuntimeDir {
    QTemporaryDir dir;
    QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    PrivateRuntimeDir() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path())); }
    ~PrivateRuntimeDir() { qputenv("XDG_RUNTIME_DIR", previous); }
    PrivateRuntimeDir(const PrivateRuntimeDir &) = delete;
    PrivateRuntimeDir &operator=(const PrivateRuntimeDir &) = delete;
};
