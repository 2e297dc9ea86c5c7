#pragma once
// The program's speaker: plays the files of spoken spots one after another with QSoundEffect,
// without blocking, in the order the SpeechQueue gives. Implements the core's Speaker port for
// the Session; a file it refuses is told once on the Terminal.
#include "ports.h"
#include "speechqueue.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

class QSoundEffect;

class SoundEffectSpeaker : public QObject, public Speaker, private SoundOutput
{
    Q_OBJECT
public:
    // A spoken character needs well under this; a larger file is refused without being read.
    static constexpr qint64 MaxSpokenFileBytes = 1024 * 1024;

    explicit SoundEffectSpeaker(Terminal *terminal = nullptr, QObject *parent = nullptr);
    ~SoundEffectSpeaker() override;

    void play(const QByteArrayList &files) override;
    // For sounds longer than a spoken character (the splash's).
    void setMaxFileBytes(qint64 bytes) { maxFileBytes_ = bytes; }
    // A sound is playing, or being waited for.
    bool busy() const { return queue_.playing(); }

private:
    std::optional<int> lengthMs(const QByteArray &file) override;
    void forgetOldLengths();
    std::optional<int> readLengthMs(const QByteArray &file);
    void start(const QByteArray &file) override;
    void stop() override;
    QSoundEffect *effectFor(const QByteArray &file);
    void onEffectChanged(const QSoundEffect *effect);
    void onWatchdog();
    void armWatchdog();
    void refuse(const QByteArray &file, const QByteArray &reason);
    qint64 nowMs() const { return clock_.elapsed(); }

    Terminal *terminal_;
    qint64 maxFileBytes_ = MaxSpokenFileBytes;
    QTimer watchdog_;
    qint64 watchdogDeadlineMs_ = 0; // while it runs: under a flood it is not set again per spot
    QElapsedTimer clock_;
    SpeechQueue queue_;
    QSet<QByteArray> refused_; // told once, then skipped for the rest of the run
    // Lengths looked up lately (none: no such file). Under a flood every word of every spot is
    // asked for, mostly of files the station does not have; a file put in place later is heard
    // once the looked-up lengths are forgotten, a few seconds on.
    static constexpr qint64 LengthsKeptMs = 5000;
    QHash<QByteArray, std::optional<int>> lengths_;
    qint64 lengthsSinceMs_ = 0;
    // One effect per file, whose source is set once and never changed. Qt's sample cache waits for
    // its loading thread whenever an effect lets go of a sample, and while any sample is stuck
    // loading that wait never ends: so no effect lets go of its sample while the program runs.
    QHash<QByteArray, QSoundEffect *> effects_;
    QSoundEffect *current_ = nullptr;
    QByteArray currentFile_;
    bool sawPlaying_ = false;
};
