#pragma once
// The KISS framing between this engine and a TNC or soundcard modem: every frame is FEND, a type
// byte (port in the high nibble, command in the low), the payload with FEND and FESC escaped, and
// FEND. Pure functions to build frames, and a decoder that is fed the byte stream in any pieces.
// The KISS ports use both; kissair speaks the same bytes from the TNC's side.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace kiss {

inline constexpr char Fend = char(0xC0);
inline constexpr char Fesc = char(0xDB);
inline constexpr char Tfend = char(0xDC);
inline constexpr char Tfesc = char(0xDD);

// The low nibble of the type byte. Return is a whole type byte (0xFF) and names no port.
enum Command : quint8 {
    Data = 0,
    TxDelay = 1,     // key-up delay, 10 ms units
    Persistence = 2, // p * 256 - 1
    SlotTime = 3,    // 10 ms units
    TxTail = 4,
    FullDuplex = 5,
    SetHardware = 6,
    Return = 0xFF,
};

inline constexpr int MaxPort = 15;
// Longer than any AX.25 frame (10 addresses, control, PID and a 2048-byte information field).
inline constexpr qsizetype MaxPayload = 2200;

struct Frame {
    quint8 port = 0;
    quint8 command = Data;
    QByteArray payload;

    bool operator==(const Frame &) const = default;
};

// FEND and FESC in the payload become FESC TFEND and FESC TFESC.
QByteArray escape(QByteArrayView payload);
// The whole frame on the wire, FEND to FEND. The port is cut to its nibble.
QByteArray encode(const Frame &frame);
QByteArray dataFrame(int port, QByteArrayView ax25);
QByteArray parameterFrame(int port, Command command, quint8 value);

// Cuts a byte stream into frames. Frames are delimited by FEND; empty frames (FEND FEND) are the
// usual resynchronisation and are skipped without a word. A frame with a broken escape or longer
// than maxPayload is dropped as a whole and counted: an AX.25 frame with one wrong byte must not
// reach the link (KISS carries no checksum of its own).
class Decoder
{
public:
    explicit Decoder(qsizetype maxPayload = MaxPayload) : maxPayload_(maxPayload) {}

    // Appends the frames completed by these bytes to out.
    void feed(QByteArrayView bytes, QList<Frame> &out);
    QList<Frame> feed(QByteArrayView bytes);
    // Forgets a frame begun but not finished (the device went away); true when there was one.
    bool reset();

    int errors() const { return errors_; }
    // What was wrong with the last dropped frame, for the operator.
    const QString &lastError() const { return lastError_; }
    // Bytes held for an unfinished frame; never more than maxPayload + 1.
    qsizetype buffered() const { return buffer_.size(); }

private:
    void fail(const QString &why);
    void finish(QList<Frame> &out);

    qsizetype maxPayload_;
    QByteArray buffer_; // type byte and payload of the frame being read, unescaped
    bool inFrame_ = false;
    bool escaped_ = false;
    bool discarding_ = false; // the frame is already dropped; skip to the next FEND
    int errors_ = 0;
    QString lastError_;
};

} // namespace kiss
