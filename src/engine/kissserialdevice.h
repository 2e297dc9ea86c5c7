#pragma once
// KISS on a serial line: a hardware TNC in KISS mode (8 data bits, no parity, one stop bit, no
// flow control, as KISS asks).
#include "kissdevice.h"

class QSerialPort;

class KissSerialDevice : public KissDevice
{
    Q_OBJECT
public:
    KissSerialDevice(const QString &device, qint32 baud, const Parameters &parameters,
                     QObject *parent = nullptr);
    QString description() const override;

protected:
    void open() override;
    void close() override;

private:
    QString device_;
    qint32 baud_;
    QSerialPort *serial_ = nullptr;
};
