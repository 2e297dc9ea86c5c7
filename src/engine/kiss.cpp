/*
 * Builds KISS frames and cuts a received byte stream back into them. encode writes FEND, the
 * escaped type byte, the escaped payload and FEND, and dataFrame and parameterFrame only fill in a
 * Frame for it. A Decoder keeps its state between feed calls: inFrame_ turns on at the first FEND,
 * escaped_ follows a FESC, and discarding_ follows a failure until the next FEND. At each closing
 * FEND, finish turns the buffered type byte and payload into a Frame. reset forgets a half-read
 * frame when the device goes away.
 */
#include "kiss.h"

namespace kiss {

// Plain bytes are copied in runs, not one at a time; for example, 'A' FEND 'B' becomes 'A' FESC
// TFEND 'B'.
QByteArray escape(QByteArrayView payload)
{
    QByteArray out;
    // The extra 8 bytes leave room for a few escapes; more escapes make the array grow.
    out.reserve(payload.size() + 8);
    qsizetype plain = 0; // start of the bytes not yet copied
    for (qsizetype i = 0; i < payload.size(); ++i) {
        const char c = payload[i];
        if (c != Fend && c != Fesc)
            continue;
        out.append(payload.sliced(plain, i - plain));
        out += Fesc;
        out += c == Fend ? Tfend : Tfesc;
        plain = i + 1;
    }
    // This is the tail after the last escaped byte, or the whole payload when nothing needed
    // escaping.
    out.append(payload.sliced(plain));
    return out;
}

QByteArray encode(const Frame &frame)
{
    // A port of 2 and TxDelay (1) give 0x21; a port of 17 is masked to 1.
    const char type = frame.command == Return
                          ? char(Return)
                          : char(((frame.port & 0x0F) << 4) | (frame.command & 0x0F));
    QByteArray out;
    out.reserve(frame.payload.size() + 12);
    out += Fend;
    // The type byte needs escaping too: port 12 with Data gives 0xC0, which is FEND, and port 13
    // with command 0x0B gives 0xDB, which is FESC.
    out += escape(QByteArrayView(&type, 1));
    out += escape(frame.payload);
    out += Fend;
    return out;
}

QByteArray dataFrame(int port, QByteArrayView ax25)
{
    return encode({quint8(port), Data, ax25.toByteArray()});
}

QByteArray parameterFrame(int port, Command command, quint8 value)
{
    return encode({quint8(port), quint8(command), QByteArray(1, char(value))});
}

void Decoder::fail(const QString &why)
{
    ++errors_;
    lastError_ = why;
    buffer_.clear();
    escaped_ = false;
    discarding_ = true;
}

// Runs at every FEND that closes a frame. FESC directly before FEND counts as an error. Nothing is
// produced for an empty frame (FEND FEND) or for a frame that was already dropped.
void Decoder::finish(QList<Frame> &out)
{
    if (escaped_) {
        fail(QStringLiteral("frame ends inside an escape"));
    } else if (!discarding_ && !buffer_.isEmpty()) {
        // A byte of 0xFF becomes Return on port 0. Any other byte is split into nibbles, so 0x21
        // gives port 2, command 1.
        const auto type = quint8(buffer_.at(0));
        Frame f;
        if (type == Return) {
            f.command = Return;
        } else {
            f.port = type >> 4;
            f.command = type & 0x0F;
        }
        f.payload = buffer_.mid(1);
        out << f;
    }
    // This also clears the discarding_ that fail() just set, so the frame after this FEND is read
    // normally.
    buffer_.clear();
    escaped_ = false;
    discarding_ = false;
}

void Decoder::feed(QByteArrayView bytes, QList<Frame> &out)
{
    for (const char c : bytes) {
        if (c == Fend) {
            if (inFrame_)
                finish(out);
            // inFrame_ stays set until reset(), so bytes are ignored only before the first FEND.
            inFrame_ = true;
            continue;
        }
        // Bytes before the first FEND are what a TNC printed before it went into KISS mode.
        if (!inFrame_ || discarding_)
            continue;
        char value = c;
        if (escaped_) {
            escaped_ = false;
            if (c == Tfend) {
                value = Fend;
            } else if (c == Tfesc) {
                value = Fesc;
            } else {
                fail(QStringLiteral("FESC followed by 0x%1, not TFEND or TFESC")
                         .arg(quint8(c), 2, 16, QLatin1Char('0')));
                continue;
            }
        } else if (c == Fesc) {
            escaped_ = true;
            continue;
        }
        // The buffer holds the type byte plus the payload. With maxPayload_ 2200, a 2200-byte
        // payload fills it to 2201 and is kept; a 2201st payload byte fails here.
        if (buffer_.size() > maxPayload_) {
            fail(QStringLiteral("frame longer than %1 bytes").arg(maxPayload_));
            continue;
        }
        buffer_ += value;
    }
}

QList<Frame> Decoder::feed(QByteArrayView bytes)
{
    QList<Frame> out;
    feed(bytes, out);
    return out;
}

bool Decoder::reset()
{
    // A dropped frame whose buffer is already empty is not reported as partial. Clearing inFrame_
    // means bytes are skipped again until a FEND, as at the start.
    const bool partial = inFrame_ && (!buffer_.isEmpty() || escaped_);
    buffer_.clear();
    inFrame_ = false;
    escaped_ = false;
    discarding_ = false;
    return partial;
}

} // namespace kiss
