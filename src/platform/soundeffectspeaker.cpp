#include "soundeffectspeaker.h"

#include "filerule.h"
#include "texts.h"
#include "trace.h"
#include "wavinfo.h"

#include <QDir>
#include <QSoundEffect>
#include <QUrl>

namespace {

QString pathOf(const QByteArray &file)
{
    return QDir::current().absoluteFilePath(QString::fromLocal8Bit(file));
}

} // namespace

SoundEffectSpeaker::SoundEffectSpeaker(Terminal *terminal, QObject *parent)
    : QObject(parent), terminal_(terminal), queue_(*this)
{
    clock_.start();
    watchdog_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this, &SoundEffectSpeaker::onWatchdog);
}

SoundEffectSpeaker::~SoundEffectSpeaker()
{
    watchdog_.stop();
    bool loading = false;
    for (QSoundEffect *effect : std::as_const(effects_)) {
        effect->disconnect(this);
        loading = loading || effect->status() == QSoundEffect::Loading;
    }
    // Deleting an effect waits for Qt's loading thread, which never ends while a sample is stuck
    // loading: then the effects are left to the end of the process.
    if (!loading)
        qDeleteAll(effects_);
    effects_.clear();
}

void SoundEffectSpeaker::play(const QByteArrayList &files)
{
    forgetOldLengths();
    queue_.enqueue(files, nowMs());
    armWatchdog();
}

void SoundEffectSpeaker::forgetOldLengths()
{
    const qint64 now = nowMs();
    if (now - lengthsSinceMs_ > LengthsKeptMs) {
        lengths_.clear();
        lengthsSinceMs_ = now;
    }
}

std::optional<int> SoundEffectSpeaker::lengthMs(const QByteArray &file)
{
    if (const auto known = lengths_.constFind(file); known != lengths_.cend())
        return *known;
    const std::optional<int> length = readLengthMs(file);
    lengths_.insert(file, length);
    return length;
}

std::optional<int> SoundEffectSpeaker::readLengthMs(const QByteArray &file)
{
    if (refused_.contains(file))
        return std::nullopt;
    // By the rule for files: a FIFO or a device never reaches the sound layer, which would block
    // on it or read it for ever; only the header is read here.
    const filerule::Kind kind{"a sound file", maxFileBytes_};
    const QString path = pathOf(file);
    const filerule::Read read = filerule::read(path, kind, wavinfo::HeaderBytes);
    if (read.missing)
        return std::nullopt; // a missing file is skipped without a word
    if (!read.ok()) {
        refuse(file, read.problem);
        return std::nullopt;
    }
    const wavinfo::Check checked = wavinfo::check(read.bytes, read.stamp.size);
    if (!checked.durationMs)
        refuse(file, checked.problem);
    return checked.durationMs;
}

QSoundEffect *SoundEffectSpeaker::effectFor(const QByteArray &file)
{
    if (QSoundEffect *effect = effects_.value(file))
        return effect;
    auto *effect = new QSoundEffect;
    // Queued: the effect reports from inside its own play() and stop(), and what the report
    // starts (the next sound) must not run inside the effect's call.
    const auto changed = [this, effect] { onEffectChanged(effect); };
    connect(effect, &QSoundEffect::playingChanged, this, changed, Qt::QueuedConnection);
    connect(effect, &QSoundEffect::statusChanged, this, changed, Qt::QueuedConnection);
    effect->setSource(QUrl::fromLocalFile(pathOf(file)));
    effects_.insert(file, effect);
    return effect;
}

void SoundEffectSpeaker::start(const QByteArray &file)
{
    traceLine("speak " + file);
    current_ = effectFor(file);
    currentFile_ = file;
    sawPlaying_ = false;
    current_->stop();
    current_->play();
}

void SoundEffectSpeaker::stop()
{
    if (current_)
        current_->stop();
}

void SoundEffectSpeaker::onEffectChanged(const QSoundEffect *effect)
{
    if (effect != current_ || !queue_.playing())
        return;
    // A sound ends when it stops after having played, or when it cannot be decoded. While it
    // loads it is not playing yet, which is no end.
    if (effect->isPlaying()) {
        sawPlaying_ = true;
        return;
    }
    const bool failed = effect->status() == QSoundEffect::Error;
    if (failed)
        refuse(currentFile_, texts::SoundUndecodable);
    if (failed || sawPlaying_) {
        sawPlaying_ = false;
        forgetOldLengths();
        queue_.soundEnded(nowMs());
        armWatchdog();
    }
}

void SoundEffectSpeaker::onWatchdog()
{
    // Still loading long after it should have played: Qt's loader waits for bytes that never come.
    // The file is not tried again; its effect stays as it is (see effects_).
    if (current_ && current_->status() == QSoundEffect::Loading && queue_.deadline() &&
        nowMs() >= *queue_.deadline())
        refuse(currentFile_, texts::SoundStuck);
    forgetOldLengths();
    queue_.checkWatchdog(nowMs());
    armWatchdog();
}

void SoundEffectSpeaker::armWatchdog()
{
    const std::optional<qint64> deadline = queue_.deadline();
    if (!deadline) {
        watchdog_.stop();
        return;
    }
    // A spot that only waits behind the sound leaves its deadline as it was.
    if (watchdog_.isActive() && *deadline == watchdogDeadlineMs_)
        return;
    watchdogDeadlineMs_ = *deadline;
    watchdog_.start(int(qBound(qint64(0), *deadline - nowMs(), qint64(24 * 3600 * 1000))));
}

void SoundEffectSpeaker::refuse(const QByteArray &file, const QByteArray &reason)
{
    if (refused_.contains(file))
        return;
    refused_.insert(file);
    if (terminal_)
        terminal_->appendNotice("*** " + file + texts::SoundNotPlayed + reason);
}
