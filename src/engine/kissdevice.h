#pragma once
// A TNC or modem spoken to in KISS: opens the device, sends the channel-access parameters
// (TXDELAY, persistence, slot time) each time it opens, cuts what it reads into frames, and opens
// it again every few seconds while it is away (the port is down meanwhile; frames sent then are
// dropped, as a radio that is off would). KissTcpDevice and KissSerialDevice open the two kinds;
// the AX.25 radio port owns one.
#include "kiss.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QIODevice;

class KissDevice : public QObject
{
    Q_OBJECT
public:
    struct Parameters {
        int txDelay = 30;     // 10 ms units
        int persistence = 63; // p * 256 - 1
        int slotTime = 10;    // 10 ms units
    };
    static constexpr int ReconnectMs = 10000;

    explicit KissDevice(const Parameters &parameters, QObject *parent = nullptr);

    void start();
    bool isUp() const { return up_; }
    // The frame goes out on KISS port 0; false while the device is away.
    bool sendFrame(QByteArrayView ax25);
    void setReconnectMs(int ms) { reconnect_.setInterval(ms); }
    virtual QString description() const = 0;

signals:
    void frameReceived(const QByteArray &ax25);
    void upChanged(bool up);
    // What went wrong, for the operator (one line).
    void problem(const QString &text);

protected:
    // Starts opening; calls opened() or lost() when it knows.
    virtual void open() = 0;
    virtual void close() = 0;
    void opened(QIODevice *io);
    void lost(const QString &why);

private:
    void onReadyRead();
    void tellDropped();

    Parameters parameters_;
    QIODevice *io_ = nullptr;
    kiss::Decoder decoder_;
    QTimer reconnect_;
    bool up_ = false;
    bool started_ = false;
    int toldErrors_ = 0;
    QString lastProblem_;
    QElapsedTimer lastTold_;
};
