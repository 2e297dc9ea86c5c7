#pragma once
// The order of spoken spots: the files of one spot after another, missing files skipped, a sound
// given up when its end is not reported in time, and at most a few spots waiting. Driven by the
// program's speaker (SoundEffectSpeaker) with the time passed in, so tests need no audio.
#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

#include <deque>
#include <optional>

// What the queue needs from the audio output.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    // How long the file plays, or nothing when it is missing or no sound file.
    virtual std::optional<int> lengthMs(const QByteArray &file) = 0;
    virtual void start(const QByteArray &file) = 0;
    virtual void stop() = 0;
};

class SpeechQueue
{
public:
    // Spots waiting behind the one being spoken; older ones are dropped beyond this.
    static constexpr int MaxWaitingSpots = 3;
    // Time a sound may overrun its length before it counts as ended.
    static constexpr int WatchdogMarginMs = 1000;

    explicit SpeechQueue(SoundOutput &output) : output_(output) {}

    void enqueue(const QByteArrayList &files, qint64 nowMs);
    // The output reported the end of the current sound.
    void soundEnded(qint64 nowMs);
    // Gives up the current sound once its deadline has passed.
    void checkWatchdog(qint64 nowMs);

    bool playing() const { return playing_; }
    std::optional<qint64> deadline() const
    {
        return playing_ ? std::optional<qint64>(deadline_) : std::nullopt;
    }
    int waitingSpots() const { return int(waiting_.size()); }

private:
    void startNext(qint64 nowMs);

    SoundOutput &output_;
    std::deque<QByteArrayList> waiting_;
    // The files of the spot being spoken, and the next of them to come. Read where they are: the
    // list is shared with whoever made it, and taking files off it would copy it.
    QByteArrayList current_;
    qsizetype next_ = 0;
    bool playing_ = false;
    qint64 deadline_ = 0;
};
