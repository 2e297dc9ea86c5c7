#pragma once
// Fails the test at once when the event loop of the thread that made it stops turning for longer
// than the given time: a frozen program would otherwise only be ended by the test run's time-out.
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

class FreezeGuard
{
public:
    explicit FreezeGuard(int limitMs) : limitMs_(limitMs)
    {
        clock_.start();
        heartbeat_.setInterval(20);
        QObject::connect(&heartbeat_, &QTimer::timeout, [this] { lastBeat_ = clock_.elapsed(); });
        heartbeat_.start();
        watcher_ = std::thread([this] { watch(); });
    }
    ~FreezeGuard()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        watcher_.join();
    }
    FreezeGuard(const FreezeGuard &) = delete;
    FreezeGuard &operator=(const FreezeGuard &) = delete;

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; })) {
            const qint64 stalled = clock_.elapsed() - lastBeat_;
            if (stalled > limitMs_) {
                std::fprintf(stderr, "FAIL: the event loop has not turned for %lld ms\n",
                             static_cast<long long>(stalled));
                std::abort();
            }
        }
    }

    const int limitMs_;
    QElapsedTimer clock_;
    std::atomic<qint64> lastBeat_{0};
    QTimer heartbeat_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread watcher_;
};
