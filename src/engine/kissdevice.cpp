/*
 * Holds what every KISS transport shares; subclasses create the transport in open() and report
 * back through opened() or lost(). opened() connects readyRead, sends TXDELAY, persistence and
 * slot time on KISS port 0, and marks the device up. lost() tears the transport down, tells the
 * operator, and starts the single-shot reconnect timer, which calls open() again. Every received
 * byte goes through one Decoder, and only data frames for KISS port 0 leave as frameReceived.
 */
#include "kissdevice.h"

#include <QIODevice>

KissDevice::KissDevice(const Parameters &parameters, QObject *parent)
    : QObject(parent), parameters_(parameters)
{
    // The timer is single-shot, so each lost() leads to exactly one new try.
    reconnect_.setSingleShot(true);
    reconnect_.setInterval(ReconnectMs);
    connect(&reconnect_, &QTimer::timeout, this, [this] { open(); });
}

void KissDevice::start()
{
    if (started_)
        return;
    started_ = true;
    open();
}

void KissDevice::opened(QIODevice *io)
{
    io_ = io;
    // This drops anything left from a previous connection so it cannot join the new stream's first
    // frame.
    decoder_.reset();
    connect(io_, &QIODevice::readyRead, this, &KissDevice::onReadyRead);
    // Each value is cast to one byte, so a txDelay of 300 would be sent as 44.
    io_->write(kiss::parameterFrame(0, kiss::TxDelay, quint8(parameters_.txDelay)));
    io_->write(kiss::parameterFrame(0, kiss::Persistence, quint8(parameters_.persistence)));
    io_->write(kiss::parameterFrame(0, kiss::SlotTime, quint8(parameters_.slotTime)));
    up_ = true;
    emit upChanged(true);
    // Bytes that arrived before readyRead was connected are read now.
    if (io_->bytesAvailable() > 0)
        onReadyRead();
}

void KissDevice::lost(const QString &why)
{
    // Cuts every connection from the old device to this object, so a late readyRead cannot reach
    // onReadyRead.
    if (io_)
        io_->disconnect(this);
    io_ = nullptr;
    const bool wasUp = up_;
    up_ = false;
    QString text = why;
    if (decoder_.reset())
        text += QStringLiteral(" (in the middle of a frame, which is dropped)");
    close();
    // A device that stays away is told once, not at every try.
    if (wasUp || text != lastProblem_)
        emit problem(text +
                     QStringLiteral("; trying again in %1 s").arg(reconnect_.interval() / 1000.0));
    lastProblem_ = text;
    // A failed retry while already down emits no upChanged.
    if (wasUp)
        emit upChanged(false);
    reconnect_.start();
}

bool KissDevice::sendFrame(QByteArrayView ax25)
{
    if (!up_ || !io_)
        return false;
    io_->write(kiss::dataFrame(0, ax25));
    return true;
}

void KissDevice::onReadyRead()
{
    if (!io_)
        return;
    const QByteArray bytes = io_->readAll();
    QList<kiss::Frame> frames;
    decoder_.feed(bytes, frames);
    // KISS port 0 is this radio port; a multi-port TNC's other ports are not ours.
    for (const kiss::Frame &f : frames) {
        // Parameter and Return frames from the TNC, and frames from its other ports, are ignored.
        if (f.command == kiss::Data && f.port == 0)
            emit frameReceived(f.payload);
    }
    tellDropped();
}

// A stream of garbage must not flood the console: one line a second at most, with the count.
void KissDevice::tellDropped()
{
    const int fresh = decoder_.errors() - toldErrors_;
    // lastTold_ is invalid at first, so the first error is told at once. Errors inside the second
    // accumulate and are told with their count at the next read after it.
    if (fresh <= 0 || (lastTold_.isValid() && lastTold_.elapsed() < 1000))
        return;
    lastTold_.start();
    toldErrors_ = decoder_.errors();
    emit problem(fresh == 1 ? QStringLiteral("KISS: %1; frame dropped").arg(decoder_.lastError())
                            : QStringLiteral("KISS: %1 frames dropped, the last: %2")
                                  .arg(fresh)
                                  .arg(decoder_.lastError()));
}
