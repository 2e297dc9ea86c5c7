#include "soundeffectspeaker.h"

#include "wavinfo.h"

#include <QDir>
#include <QFile>
#include <QUrl>

SoundEffectSpeaker::SoundEffectSpeaker(QObject *parent) : QObject(parent), queue_(*this)
{
    clock_.start();
    watchdog_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this, [this] {
        queue_.checkWatchdog(nowMs());
        armWatchdog();
    });
    connect(&effect_, &QSoundEffect::playingChanged, this,
            &SoundEffectSpeaker::onPlayingOrStatusChanged);
    connect(&effect_, &QSoundEffect::statusChanged, this,
            &SoundEffectSpeaker::onPlayingOrStatusChanged);
}

void SoundEffectSpeaker::play(const QByteArrayList &files)
{
    queue_.enqueue(files, nowMs());
    armWatchdog();
}

void SoundEffectSpeaker::onPlayingOrStatusChanged()
{
    // A sound ends when it stops after having played, or when it cannot be decoded. While it
    // loads it is not playing yet, which is no end.
    if (effect_.isPlaying()) {
        sawPlaying_ = true;
        return;
    }
    const bool ended = sawPlaying_ || effect_.status() == QSoundEffect::Error;
    if (queue_.playing() && ended) {
        sawPlaying_ = false;
        queue_.soundEnded(nowMs());
        armWatchdog();
    }
}

void SoundEffectSpeaker::armWatchdog()
{
    const std::optional<qint64> deadline = queue_.deadline();
    if (!deadline) {
        watchdog_.stop();
        return;
    }
    watchdog_.start(int(qBound(qint64(0), *deadline - nowMs(), qint64(24 * 3600 * 1000))));
}

std::optional<int> SoundEffectSpeaker::lengthMs(const QByteArray &file)
{
    QFile f(QDir::current().filePath(QString::fromLocal8Bit(file)));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return wavinfo::durationMs(f.read(wavinfo::HeaderBytes), f.size());
}

void SoundEffectSpeaker::start(const QByteArray &file)
{
    sawPlaying_ = false;
    effect_.setSource(
        QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromLocal8Bit(file))));
    effect_.play();
}

void SoundEffectSpeaker::stop()
{
    effect_.stop();
}
