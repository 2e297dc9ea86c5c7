#pragma once
// Runs blocking jobs (Hamlib calls, a log load) on a thread of its own, one at a time: a job posted
// while another one waits replaces it, so the newest request wins and none piles up. What a job
// returns runs afterwards on the owner's thread. The owner never waits for a job to end: destroyed,
// it gives a running job a short grace, then leaves it to end on its own thread; its result is
// dropped.
#include <QObject>

#include <functional>
#include <memory>

class LatestWorker : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void()>; // runs on the owner's thread; may be empty
    using Job = std::function<Done()>;  // runs on the worker's thread

    explicit LatestWorker(QObject *parent = nullptr);
    ~LatestWorker() override;

    void post(Job job);
    // Jobs replaced by a newer one before they started.
    int dropped() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};
