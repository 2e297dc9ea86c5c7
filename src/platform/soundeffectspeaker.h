#pragma once
// The program's speaker: plays the files of spoken spots one after another with QSoundEffect,
// without blocking, in the order the SpeechQueue gives. Implements the core's Speaker port for
// the Session.
#include "ports.h"
#include "speechqueue.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSoundEffect>
#include <QTimer>

class SoundEffectSpeaker : public QObject, public Speaker, private SoundOutput
{
    Q_OBJECT
public:
    explicit SoundEffectSpeaker(QObject *parent = nullptr);

    void play(const QByteArrayList &files) override;

private:
    std::optional<int> lengthMs(const QByteArray &file) override;
    void start(const QByteArray &file) override;
    void stop() override;
    void onPlayingOrStatusChanged();
    void armWatchdog();
    qint64 nowMs() const { return clock_.elapsed(); }

    QSoundEffect effect_;
    QTimer watchdog_;
    QElapsedTimer clock_;
    SpeechQueue queue_;
    bool sawPlaying_ = false;
};
