/*
 * Keeps the spot being spoken in current_, with next_ indexing its next file, and the later spots
 * in waiting_, oldest first. startNext skips files for which lengthMs gives nothing, starts the
 * first playable one and sets its deadline. soundEnded and checkWatchdog both end the current
 * sound and go on to the next one.
 */
#include "speechqueue.h"

void SpeechQueue::enqueue(const QByteArrayList &files, qint64 nowMs)
{
    if (files.isEmpty())
        return;
    waiting_.push_back(files);
    // With three spots waiting, a fourth push makes four, and the oldest is dropped.
    while (waiting_.size() > MaxWaitingSpots)
        waiting_.pop_front();
    if (!playing_)
        startNext(nowMs);
}

void SpeechQueue::soundEnded(qint64 nowMs)
{
    if (!playing_)
        return;
    playing_ = false;
    startNext(nowMs);
}

void SpeechQueue::checkWatchdog(qint64 nowMs)
{
    if (!playing_ || nowMs < deadline_)
        return;
    // The output may report the end from inside stop(); the sound is over before that.
    playing_ = false;
    output_.stop();
    startNext(nowMs);
}

void SpeechQueue::startNext(qint64 nowMs)
{
    for (;;) {
        // Once a spot is used up, the oldest waiting spot takes its place; when none is left,
        // playing_ stays false.
        if (next_ >= current_.size()) {
            if (waiting_.empty()) {
                current_.clear();
                next_ = 0;
                return;
            }
            current_ = std::move(waiting_.front());
            waiting_.pop_front();
            next_ = 0;
            continue;
        }
        const QByteArray file = current_.at(next_++);
        const std::optional<int> length = output_.lengthMs(file);
        if (!length)
            continue; // a missing file is skipped without a word
        playing_ = true;
        // For example, now 5000 with a length of 800 gives a deadline of 6800.
        deadline_ = nowMs + *length + WatchdogMarginMs;
        output_.start(file);
        return;
    }
}
