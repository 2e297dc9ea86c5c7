#pragma once
// A radio port that runs AX.25 over a KISS device: frames from the device go to the station, the
// station's frames to the device, and a timer wakes the station at its next deadline. Time is the
// monotonic clock in milliseconds, read here and handed down.
#include "ax25station.h"
#include "callbook.h"
#include "kissdevice.h"
#include "radioport.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>

class Ax25RadioPort : public RadioPort, private Ax25Station::Output
{
    Q_OBJECT
public:
    Ax25RadioPort(const QByteArray &name, std::unique_ptr<KissDevice> device,
                  const DataLink::Params &params, const CallBook &calls, QObject *parent = nullptr);
    ~Ax25RadioPort() override;

    QByteArray name() const override { return name_; }
    bool isUp() const override { return device_->isUp(); }
    void start() override;
    bool connectTo(const QByteArray &local, const QByteArray &remote) override;
    void disconnectFrom(const QByteArray &local, const QByteArray &remote) override;
    bool sendData(const QByteArray &local, const QByteArray &remote,
                  const QByteArray &data) override;
    bool sendUnproto(const QByteArray &source, const QByteArray &destination,
                     const QByteArrayList &via, const QByteArray &text) override;
    qsizetype queuedBytes(const QByteArray &local, const QByteArray &remote) const override;
    void setBusy(const QByteArray &local, const QByteArray &remote, bool busy) override;
    QList<LinkInfo> links() const override;

    KissDevice &device() { return *device_; }

private:
    void transmit(const Ax25Frame &frame) override;
    void linkEvent(const Ax25Address &local, const Ax25Address &remote,
                   DataLink::Event event) override;
    void received(const Ax25Address &local, const Ax25Address &remote,
                  const QByteArray &data) override;
    bool isOwnCall(const Ax25Address &call) const override;
    bool acceptsCall(const Ax25Address &local) const override;
    void heard(const Ax25Frame &frame) override;
    void badFrame(const QString &why) override;

    void onFrame(const QByteArray &bytes);
    void onUpChanged(bool up);
    void schedule();
    qint64 now() const { return clock_.elapsed(); }

    QByteArray name_;
    std::unique_ptr<KissDevice> device_;
    const CallBook &calls_;
    Ax25Station station_;
    QElapsedTimer clock_;
    QTimer wake_;
};
