#include "latestworker.h"

#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Shared by the owner and the thread, so the thread may outlive the owner.
struct LatestWorker::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    Job pending;
    QObject *receiver = nullptr; // cleared when the owner goes
    bool closing = false;
    bool running = false; // the thread exists
    int dropped = 0;

    void run()
    {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return closing || pending; });
            if (closing)
                break;
            Job job = std::move(pending);
            pending = nullptr;
            lock.unlock();
            Done done = job();
            job = nullptr;
            lock.lock();
            if (done && receiver)
                QMetaObject::invokeMethod(receiver, std::move(done), Qt::QueuedConnection);
            else if (done) {
                // The owner is gone: its result goes with it, released outside the lock.
                lock.unlock();
                done = nullptr;
                lock.lock();
            }
        }
        running = false;
        finished.notify_all();
    }
};

LatestWorker::LatestWorker(QObject *parent) : QObject(parent), state_(std::make_shared<State>())
{
    state_->receiver = this;
}

LatestWorker::~LatestWorker()
{
    Job left;
    {
        std::unique_lock lock(state_->mutex);
        state_->closing = true;
        state_->receiver = nullptr;
        left = std::move(state_->pending);
        state_->pending = nullptr;
        state_->wake.notify_all();
        // A short grace for a job that is about to end; a device that hangs is not waited for.
        state_->finished.wait_for(lock, std::chrono::milliseconds(500),
                                  [this] { return !state_->running; });
    }
}

void LatestWorker::post(Job job)
{
    Job replaced;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->pending) {
            replaced = std::move(state_->pending);
            ++state_->dropped;
        }
        state_->pending = std::move(job);
        if (!state_->running) {
            state_->running = true;
            std::thread([state = state_] { state->run(); }).detach();
        }
        state_->wake.notify_one();
    }
}

int LatestWorker::dropped() const
{
    std::lock_guard lock(state_->mutex);
    return state_->dropped;
}
