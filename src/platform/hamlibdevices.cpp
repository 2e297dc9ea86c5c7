#include "hamlibdevices.h"

#include <hamlib/rig.h>
#include <hamlib/rotator.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <mutex>

namespace {

// Hamlib's model tables are built on first use and are not guarded: one thread at a time may
// create a device or list the models.
std::mutex &tablesMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hamlib's own error texts carry its debug buffer; these are meant for the status bar.
QByteArray reasonOf(int code, int savedErrno)
{
    if (code == -RIG_EIO && savedErrno != 0) {
        QByteArray text(std::strerror(savedErrno));
        if (!text.isEmpty())
            text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
        return text;
    }
    switch (-code) {
    case RIG_EINVAL:
        return "invalid parameter";
    case RIG_ECONF:
        return "invalid configuration";
    case RIG_ENOMEM:
        return "out of memory";
    case RIG_ENIMPL:
    case RIG_ENAVAIL:
        return "not available on this model";
    case RIG_ETIMEOUT:
        return "no answer (timed out)";
    case RIG_EIO:
        return "input/output error";
    case RIG_EPROTO:
        return "protocol error";
    case RIG_ERJCTED:
        return "command rejected";
    case RIG_EDOM:
    case RIG_EARG:
        return "value out of range";
    case RIG_EPOWER:
        return "powered off";
    default:
        return "Hamlib error " + QByteArray::number(-code);
    }
}

// What differs between a rig and a rotator: Hamlib's names for the same steps.
struct RigKind {
    using Handle = RIG;
    static constexpr const char *noun = "rig";
    static Handle *init(int model) { return rig_init(rig_model_t(model)); }
    static int setPort(Handle *h, const char *port)
    {
        return rig_set_conf(h, rig_token_lookup(h, "rig_pathname"), port);
    }
    static int open(Handle *h) { return rig_open(h); }
    static void close(Handle *h)
    {
        rig_close(h); // harmless when it never opened
        rig_cleanup(h);
    }
    static void loadModels() { rig_load_all_backends(); }
    static int forEach(int (*add)(const rig_caps *, rig_ptr_t), void *data)
    {
        return rig_list_foreach(add, data);
    }
    static int modelOf(const rig_caps *caps) { return int(caps->rig_model); }
};

struct RotatorKind {
    using Handle = ROT;
    static constexpr const char *noun = "rotator";
    static Handle *init(int model) { return rot_init(rot_model_t(model)); }
    static int setPort(Handle *h, const char *port)
    {
        return rot_set_conf(h, rot_token_lookup(h, "rot_pathname"), port);
    }
    static int open(Handle *h) { return rot_open(h); }
    static void close(Handle *h)
    {
        rot_close(h);
        rot_cleanup(h);
    }
    static void loadModels() { rot_load_all_backends(); }
    static int forEach(int (*add)(const rot_caps *, rig_ptr_t), void *data)
    {
        return rot_list_foreach(add, data);
    }
    static int modelOf(const rot_caps *caps) { return int(caps->rot_model); }
};

template <typename Kind> void closeHandle(typename Kind::Handle *&handle)
{
    if (!handle)
        return;
    Kind::close(handle);
    handle = nullptr;
}

// Opens the device unless it is open; empty on success, else the reason.
template <typename Kind>
QByteArray openHandle(typename Kind::Handle *&handle, int model, const QByteArray &port)
{
    if (handle)
        return {};
    {
        std::lock_guard lock(tablesMutex());
        handle = Kind::init(model);
    }
    if (!handle)
        return QByteArray("unknown ") + Kind::noun + " model " + QByteArray::number(model);
    if (!port.isEmpty()) {
        const int set = Kind::setPort(handle, port.constData());
        if (set != RIG_OK) {
            closeHandle<Kind>(handle);
            return reasonOf(set, 0);
        }
    }
    errno = 0;
    const int opened = Kind::open(handle);
    const int savedErrno = errno;
    if (opened != RIG_OK) {
        closeHandle<Kind>(handle);
        return reasonOf(opened, savedErrno);
    }
    return {};
}

// After a failed command the device is closed, so the next command opens it afresh: the
// connection may be what failed.
template <typename Kind> QByteArray failed(typename Kind::Handle *&handle, int result)
{
    const int savedErrno = errno;
    closeHandle<Kind>(handle);
    return reasonOf(result, savedErrno);
}

template <typename Kind> QList<hamlib::Model> listModels()
{
    QList<hamlib::Model> models;
    hamlib::prepare();
    std::lock_guard lock(tablesMutex());
    Kind::loadModels();
    Kind::forEach(
        [](const auto *caps, rig_ptr_t data) {
            static_cast<QList<hamlib::Model> *>(data)->append(
                hamlib::Model{Kind::modelOf(caps), caps->mfg_name, caps->model_name});
            return 1; // go on
        },
        &models);
    std::sort(models.begin(), models.end(),
              [](const hamlib::Model &a, const hamlib::Model &b) { return a.id < b.id; });
    return models;
}

} // namespace

HamlibRig::HamlibRig(int model, const QByteArray &port) : model_(model), port_(port) {}

HamlibRig::~HamlibRig()
{
    closeHandle<RigKind>(rig_);
}

QByteArray HamlibRig::tune(double hz, QByteArrayView mode)
{
    if (QByteArray reason = openHandle<RigKind>(rig_, model_, port_); !reason.isEmpty())
        return reason;
    errno = 0;
    int result = rig_set_freq(rig_, RIG_VFO_CURR, freq_t(hz));
    if (result == RIG_OK && !mode.isEmpty()) {
        const rmode_t m = rig_parse_mode(mode.toByteArray().constData());
        result = m == RIG_MODE_NONE ? -RIG_EINVAL
                                    : rig_set_mode(rig_, RIG_VFO_CURR, m, RIG_PASSBAND_NOCHANGE);
    }
    return result == RIG_OK ? QByteArray() : failed<RigKind>(rig_, result);
}

QByteArray HamlibRig::frequency(double &hz)
{
    if (QByteArray reason = openHandle<RigKind>(rig_, model_, port_); !reason.isEmpty())
        return reason;
    errno = 0;
    freq_t freq = 0;
    const int result = rig_get_freq(rig_, RIG_VFO_CURR, &freq);
    if (result != RIG_OK)
        return failed<RigKind>(rig_, result);
    hz = double(freq);
    return {};
}

HamlibRotator::HamlibRotator(int model, const QByteArray &port) : model_(model), port_(port) {}

HamlibRotator::~HamlibRotator()
{
    closeHandle<RotatorKind>(rot_);
}

QByteArray HamlibRotator::turn(double azimuth)
{
    if (QByteArray reason = openHandle<RotatorKind>(rot_, model_, port_); !reason.isEmpty())
        return reason;
    const double low = rot_->state.min_az;
    const double high = rot_->state.max_az;
    if (azimuth > high && azimuth - 360 >= low)
        azimuth -= 360;
    else if (azimuth < low && azimuth + 360 <= high)
        azimuth += 360;
    errno = 0;
    const int result = rot_set_position(rot_, azimuth_t(azimuth), 0);
    return result == RIG_OK ? QByteArray() : failed<RotatorKind>(rot_, result);
}

namespace hamlib {

void prepare()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Opening a device, Hamlib switches LC_NUMERIC to "C" and back to the name it saved,
        // which the switch has freed unless the name was "C" to begin with (the C library keeps
        // that one): the process keeps "C", and the switches change nothing. The windows show
        // numbers through QLocale, which does not depend on it.
        std::setlocale(LC_NUMERIC, "C");
        // Hamlib writes its trace on standard error unless told not to.
        rig_set_debug(RIG_DEBUG_NONE);
    });
}

QList<Model> rigModels()
{
    return listModels<RigKind>();
}

QList<Model> rotatorModels()
{
    return listModels<RotatorKind>();
}

} // namespace hamlib
