#pragma once
// The wire format of the conversation layer that joins this program to a packet engine on the same
// machine: one local stream socket is one conversation (service, topic) in which the client pokes,
// requests and starts advise loops on named items. Shared by the client (Conversation) and the
// server half rivaz uses (src/engine/conversationserver.h); another engine implements it from this
// header.
//
// Socket: "<runtime directory>/dzconv-<service>", the service name in lower case with every
// character other than a-z and 0-9 replaced by '-' ($XDG_RUNTIME_DIR on Linux).
//
// Frame: a 4-byte big-endian body length (1 to MaxBody), then the body:
//     type u8 | id u32 (big-endian) | the fields of the type, in this order:
//   name   u8 length (1-255) + bytes          service, topic and item names, as text
//   format u16                                clipboard-style format number (1: text)
//   flags  u8                                 bit 0: acknowledge each advise item
//   data   u32 length (0 to MaxData) + bytes
//   reason u8                                 why a transaction was refused
//
//   type                 from    id                      fields
//   0x01 Hello           client  0                       version u8, service name, topic name
//   0x02 Poke            client  transaction             item name, format, data
//   0x03 Request         client  transaction             item name, format
//   0x04 AdviseStart     client  transaction             item name, format, flags
//   0x05 AdviseStop      client  transaction             item name
//   0x06 AdviseAck       client  sequence of the item    (none)
//   0x10 Ack             server  transaction (Hello: 0)  (none)
//   0x11 Nack            server  transaction (Hello: 0)  reason
//   0x12 Data            server  transaction             format, data
//   0x13 Advise          server  sequence                item name, format, flags, data
//
// The client sends Hello first and nothing else until the answer; a Nack to it ends the
// conversation. Every later client message but AdviseAck is answered by exactly one Ack, Nack or
// Data with its id, in any order. An Advise with flags bit 0 set waits for its AdviseAck before
// the server sends the next item of that loop. Either side ends the conversation by closing the
// socket; a frame that breaks these rules ends it too.
//
// One exchange, byte by byte: the client pokes the six bytes "G0AAA" NUL to item "INFODATA" as
// transaction 7, and the server accepts:
//   client: 00 00 00 1a  02  00 00 00 07  08 49 4e 46 4f 44 41 54 41  00 01
//           00 00 00 06  47 30 41 41 41 00
//   server: 00 00 00 05  10  00 00 00 07
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace wire {

inline constexpr quint8 Version = 1;
inline constexpr quint16 TextFormat = 1;
inline constexpr qsizetype MaxName = 255;
inline constexpr qsizetype MaxData = 256 * 1024;
inline constexpr qsizetype MaxBody = 1 + 4 + 1 + MaxName + 2 + 1 + 4 + MaxData;

enum class Type : quint8 {
    Hello = 0x01,
    Poke = 0x02,
    Request = 0x03,
    AdviseStart = 0x04,
    AdviseStop = 0x05,
    AdviseAck = 0x06,
    Ack = 0x10,
    Nack = 0x11,
    Data = 0x12,
    Advise = 0x13,
};

enum class Reason : quint8 {
    Refused = 1, // the server does not do this (unknown item, or it says no)
    Busy = 2,    // try again later
    UnknownTopic = 3,
    BadVersion = 4,
};

inline constexpr quint8 AckEachItem = 0x01;

// One message; only the fields of its type are written and read.
struct Message {
    Type type = Type::Ack;
    quint32 id = 0;
    quint8 version = Version;
    QByteArray service;
    QByteArray topic;
    QByteArray item;
    quint16 format = TextFormat;
    quint8 flags = 0;
    Reason reason = Reason::Refused;
    QByteArray data;

    bool operator==(const Message &) const = default;
};

// The frame of one message. Names and data longer than their limits are cut to them.
QByteArray encode(const Message &message);

// One body (without its length prefix); nothing when it breaks the format.
std::optional<Message> decodeBody(QByteArrayView body);

// Cuts a byte stream into messages. Once it has met a broken frame it stays broken: the stream
// cannot be resynchronised, so the conversation must end.
class FrameReader
{
public:
    enum class Result { Message, NeedMore, Broken };

    void feed(QByteArrayView bytes);
    Result next(Message &out);
    bool broken() const { return broken_; }
    // Bytes held for an unfinished frame; never more than one frame.
    qsizetype buffered() const { return buffer_.size() - offset_; }

private:
    QByteArray buffer_;
    qsizetype offset_ = 0;
    bool broken_ = false;
};

// The socket's file name (without directory) for a service.
QString socketName(QByteArrayView service);
// The socket's full path in the user's runtime directory.
QString socketPath(QByteArrayView service);

} // namespace wire
