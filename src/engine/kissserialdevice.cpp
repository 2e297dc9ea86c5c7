/*
 * Opens the serial line for KissDevice. Each try creates a new QSerialPort and sets 8N1 without
 * flow control, then hands it to opened(). Any failure goes to lost(), which calls close() and
 * starts the retry timer.
 */
#include "kissserialdevice.h"

#include <QSerialPort>
#include <QTimer>

KissSerialDevice::KissSerialDevice(const QString &device, qint32 baud, const Parameters &parameters,
                                   QObject *parent)
    : KissDevice(parameters, parent), device_(device), baud_(baud)
{
}

QString KissSerialDevice::description() const
{
    return QStringLiteral("KISS TNC on %1 at %2 Bd").arg(device_).arg(baud_);
}

void KissSerialDevice::open()
{
    serial_ = new QSerialPort(device_, this);
    QSerialPort *serial = serial_;
    // The chain stops at the first failing call, and errorString then describes that call.
    if (!serial->open(QIODevice::ReadWrite) || !serial->setBaudRate(baud_) ||
        !serial->setDataBits(QSerialPort::Data8) || !serial->setParity(QSerialPort::NoParity) ||
        !serial->setStopBits(QSerialPort::OneStop) ||
        !serial->setFlowControl(QSerialPort::NoFlowControl)) {
        const QString why = QStringLiteral("%1: %2").arg(description(), serial->errorString());
        // From the event loop, as a TCP device reports its failures.
        QTimer::singleShot(0, this, [this, why] { lost(why); });
        return;
    }
    connect(
        serial, &QSerialPort::errorOccurred, this, [this, serial](QSerialPort::SerialPortError e) {
            // Comparing with serial_ ignores errors from a port that is already closed. Timeouts
            // are not treated as the device going away.
            if (serial == serial_ && e != QSerialPort::NoError && e != QSerialPort::TimeoutError)
                lost(QStringLiteral("%1: %2").arg(description(), serial->errorString()));
        });
    opened(serial);
}

void KissSerialDevice::close()
{
    if (!serial_)
        return;
    QSerialPort *serial = serial_;
    serial_ = nullptr;
    serial->disconnect(this);
    serial->close();
    serial->deleteLater();
}
