#pragma once
// KISS over TCP: a soundcard modem or a TNC that offers its KISS port on a TCP socket.
#include "kissdevice.h"

#include <QTcpSocket>

class KissTcpDevice : public KissDevice
{
    Q_OBJECT
public:
    KissTcpDevice(const QString &host, quint16 port, const Parameters &parameters,
                  QObject *parent = nullptr);
    QString description() const override;

protected:
    void open() override;
    void close() override;

private:
    QString host_;
    quint16 port_;
    QTcpSocket *socket_ = nullptr;
};
