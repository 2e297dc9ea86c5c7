#pragma once
// The rig and the rotator as Hamlib reaches them: opened with a model number and a port
// ("localhost:4532" for rigctld, "/dev/ttyUSB0" for a rig on a serial line), left open between
// commands and opened again after a failure. Every call blocks, so RigAndRotator uses them only on
// its worker threads. Failures come back as a short reason an operator understands.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

struct s_rig;
struct s_rot;

class HamlibRig
{
public:
    HamlibRig(int model, const QByteArray &port);
    ~HamlibRig();
    HamlibRig(const HamlibRig &) = delete;
    HamlibRig &operator=(const HamlibRig &) = delete;

    // Sets the frequency, and the mode when one is named (Hamlib's names: "CW", "USB",
    // "PKTUSB" ...). Empty on success, else the reason ("connection refused").
    QByteArray tune(double hz, QByteArrayView mode);
    // Reads the frequency the rig is on into hz. Empty on success, else the reason.
    QByteArray frequency(double &hz);

    int model() const { return model_; }
    const QByteArray &port() const { return port_; }

private:
    int model_;
    QByteArray port_;
    s_rig *rig_ = nullptr;
};

class HamlibRotator
{
public:
    HamlibRotator(int model, const QByteArray &port);
    ~HamlibRotator();
    HamlibRotator(const HamlibRotator &) = delete;
    HamlibRotator &operator=(const HamlibRotator &) = delete;

    // Turns to the azimuth (degrees from north, 0 to 360), within the rotator's own range (a
    // rotator from -180 to 180 turns to -72 for 288). Empty on success, else the reason.
    QByteArray turn(double azimuth);

    int model() const { return model_; }
    const QByteArray &port() const { return port_; }

private:
    int model_;
    QByteArray port_;
    s_rot *rot_ = nullptr;
};

namespace hamlib {

// Makes the process fit for Hamlib: call it on the main thread before the first device is used
// (RigAndRotator does). Runs once.
void prepare();

struct Model {
    int id = 0;
    QByteArray maker;
    QByteArray name;
};

// The models this Hamlib knows, by number: for the settings page's model lists.
QList<Model> rigModels();
QList<Model> rotatorModels();

} // namespace hamlib
