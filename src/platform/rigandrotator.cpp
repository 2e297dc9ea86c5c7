/*
 * Sends tuning, turning and frequency reads to three LatestWorkers, each job capturing the model
 * and port as set at the time of the call, so a later setRig or setRotator only affects later
 * commands. A job opens or reuses its device in the shared Devices object; both rig workers take
 * rigLock around each rig call. A tune or turn returns a closure that passes the outcome to
 * report_ on the owner's thread. A failed read returns nothing, so its callback is not run.
 */
#include "rigandrotator.h"

#include "hamlibdevices.h"
#include "textformat.h"
#include "texts.h"

#include <mutex>

// The open devices: the rotator used only by its worker thread, the rig by the tuning and the
// reading workers in turn.
struct RigAndRotator::Devices {
    // Held around every rig call by both the tuning and the reading jobs, so the two workers never
    // drive the rig at once.
    std::mutex rigLock;
    std::unique_ptr<HamlibRig> rig;
    std::unique_ptr<HamlibRotator> rotator;
};

namespace {

// The device for this model and port, opened afresh when either changed.
template <typename Device>
Device &deviceFor(std::unique_ptr<Device> &device, int model, const QByteArray &port)
{
    // Compared against the open device itself: after setRig(2, "a") and then setRig(2, "b"), the
    // next job destroys the old device by assigning its replacement.
    if (!device || device->model() != model || device->port() != port)
        device = std::make_unique<Device>(model, port);
    return *device;
}

using textformat::fill;

} // namespace

RigAndRotator::RigAndRotator(Report report)
    : report_(std::move(report)), devices_(std::make_shared<Devices>())
{
    hamlib::prepare();
}

RigAndRotator::~RigAndRotator() = default;

// Only records the choice; no device is opened until a job runs.
void RigAndRotator::setRig(int model, const QByteArray &port)
{
    rigModel_ = model;
    rigPort_ = port;
}

void RigAndRotator::setRotator(int model, const QByteArray &port)
{
    rotModel_ = model;
    rotPort_ = port;
}

void RigAndRotator::tune(double kHz, QByteArrayView mode, const QByteArray &what)
{
    if (!hasRig())
        return;
    report_(fill(texts::RigSending, what));
    // The kHz-to-Hz conversion happens here: 14025.0 kHz becomes 14025000 Hz.
    rigWorker_.post([devices = devices_, model = rigModel_, port = rigPort_, hz = kHz * 1000,
                     mode = mode.toByteArray(), what, this]() -> LatestWorker::Done {
        std::lock_guard lock(devices->rigLock);
        // An empty reason means the rig accepted the command.
        const QByteArray reason = deviceFor(devices->rig, model, port).tune(hz, mode);
        return [this, reason, what, port] {
            report_(reason.isEmpty() ? fill(texts::RigTuned, what)
                                     : fill(texts::RigFailed, reason, port));
        };
    });
}

void RigAndRotator::turn(int bearing)
{
    if (!hasRotator())
        return;
    const QByteArray degrees = QByteArray::number(bearing);
    // Reported before the job is queued, so the operator sees the command at once even while an
    // earlier one still blocks.
    report_(fill(texts::RotatorSending, degrees));
    rotWorker_.post([devices = devices_, model = rotModel_, port = rotPort_, bearing, degrees,
                     this]() -> LatestWorker::Done {
        // No lock: only rotWorker_'s jobs use the rotator, one at a time.
        const QByteArray reason = deviceFor(devices->rotator, model, port).turn(bearing);
        return [this, reason, degrees, port] {
            report_(reason.isEmpty() ? fill(texts::RotatorTurned, degrees)
                                     : fill(texts::RotatorFailed, reason, port));
        };
    });
}

void RigAndRotator::readFrequency(std::function<void(double kHz)> done)
{
    if (!hasRig())
        return;
    rigReader_.post([devices = devices_, model = rigModel_, port = rigPort_,
                     done = std::move(done)]() -> LatestWorker::Done {
        std::lock_guard lock(devices->rigLock);
        double hz = 0;
        // A read that reports a problem, or a frequency of zero or less, gives an empty Done;
        // otherwise 14025000 Hz reaches done as 14025.0.
        if (!deviceFor(devices->rig, model, port).frequency(hz).isEmpty() || hz <= 0)
            return {};
        return [done, hz] { done(hz / 1000); };
    });
}
