#pragma once
// The station's rig and rotator, each driven through Hamlib on a worker thread of its own: a
// command returns at once, the newest command wins over one still waiting, and the outcome comes
// back as one status line ("Rig: 14025.0 kHz CW", "Rig: connection refused on localhost:4532").
// Owned by the HomeStation; a failure is only reported, and the next command tries again. A
// frequency read runs on a worker of its own, sharing the rig under a lock.
#include "latestworker.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>

class RigAndRotator
{
public:
    using Report = std::function<void(const QByteArray &line)>;

    explicit RigAndRotator(Report report);
    ~RigAndRotator();

    // Model 0: none. A changed model or port takes effect with the next command.
    void setRig(int model, const QByteArray &port);
    void setRotator(int model, const QByteArray &port);
    bool hasRig() const { return rigModel_ != 0; }
    bool hasRotator() const { return rotModel_ != 0; }

    // Frequency in kHz, Hamlib's mode name (empty: the rig keeps its mode); what names the
    // setting for the status line ("14025.0 kHz CW").
    void tune(double kHz, QByteArrayView mode, const QByteArray &what);
    // Degrees from north.
    void turn(int bearing);
    // Asks the rig for its frequency; done gets it in kHz once the rig answered, and is not called
    // when there is no rig or it cannot be reached. A read never takes the place of a tune.
    void readFrequency(std::function<void(double kHz)> done);

private:
    struct Devices;

    Report report_;
    int rigModel_ = 0;
    QByteArray rigPort_;
    int rotModel_ = 0;
    QByteArray rotPort_;
    std::shared_ptr<Devices> devices_; // touched only by the worker threads
    LatestWorker rigWorker_;
    LatestWorker rigReader_; // reads wait for a tune under way, and the tune for them
    LatestWorker rotWorker_;
};
