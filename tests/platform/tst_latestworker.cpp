// The worker thread behind the rig, the rotator and the log: one job at a time, the newest waiting
// job wins, results come back on the owner's thread, and its owner never waits for a job.
#include "latestworker.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

class TestLatestWorker : public QObject
{
    Q_OBJECT

private slots:
    void newestWaitingJobWins()
    {
        LatestWorker worker;
        QSemaphore release;
        QSemaphore started;
        QList<int> done;
        QList<QThread *> doneThreads;
        const auto job = [&](int n, bool block) {
            return [&, n, block]() -> LatestWorker::Done {
                if (block) {
                    started.release();
                    release.acquire();
                }
                return [&, n] {
                    done << n;
                    doneThreads << QThread::currentThread();
                };
            };
        };
        worker.post(job(1, true));
        started.acquire(); // job 1 runs and holds the worker
        worker.post(job(2, false));
        worker.post(job(3, false));
        worker.post(job(4, false));
        release.release();
        QTRY_COMPARE(done, (QList<int>{1, 4}));
        QCOMPARE(worker.dropped(), 2);
        for (QThread *thread : doneThreads)
            QCOMPARE(thread, QThread::currentThread());
        // The worker goes on taking jobs afterwards.
        worker.post(job(5, false));
        QTRY_COMPARE(done.size(), 3);
        QCOMPARE(done.last(), 5);
    }

    void jobsRunOffTheOwnersThread()
    {
        LatestWorker worker;
        QThread *jobThread = nullptr;
        bool finished = false;
        worker.post([&]() -> LatestWorker::Done {
            jobThread = QThread::currentThread();
            return [&] { finished = true; };
        });
        QTRY_VERIFY(finished);
        QVERIFY(jobThread);
        QVERIFY(jobThread != QThread::currentThread());
    }

    void ownerDoesNotWaitForAHangingJob()
    {
        // A job that hangs (a rig that never answers) outlives its owner; its result is dropped.
        // (Were the owner to wait, this test would hang: the job is released only afterwards.)
        auto release = std::make_shared<QSemaphore>();
        auto started = std::make_shared<QSemaphore>();
        auto jobEnded = std::make_shared<QSemaphore>();
        auto doneRan = std::make_shared<std::atomic<bool>>(false);
        {
            LatestWorker worker;
            worker.post([=]() -> LatestWorker::Done {
                started->release();
                release->acquire();
                jobEnded->release();
                return [=] { doneRan->store(true); };
            });
            started->acquire();
            worker.post([]() -> LatestWorker::Done { return {}; }); // waiting: dropped with it
        }
        release->release();
        QVERIFY(jobEnded->tryAcquire(1, 10000));
        QTest::qWait(50);
        QVERIFY(!doneRan->load());
    }

    void emptyResultIsFine()
    {
        LatestWorker worker;
        std::atomic<int> ran = 0;
        worker.post([&]() -> LatestWorker::Done {
            ++ran;
            return {};
        });
        QTRY_COMPARE(ran.load(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLatestWorker)
#include "tst_latestworker.moc"
