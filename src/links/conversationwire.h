#pragma once
// The wire format of the conversation layer that joins this program to a packet engine on the same
// machine: one local stream socket is one conversation (service, topic) in which the client pokes,
// requests and starts advise loops on named items. Shared by the client (Conversation) and the
// server half rivaz uses (src/engine/conversationserver.h); another engine implements it from this
// header.
//
// Socket: "<runtime directory>/dzconv-<service>", the service name in lower case with every
// character other than a-z and 0-9 replaced by '-' ($XDG_RUNTIME_DIR on Linux). The whole path must
// fit the system's limit for a socket's name (107 bytes on Linux); a server accepts a connection
// only from a process of its own user (the socket's peer credentials).
//
// Frame: a 4-byte big-endian body length (1 to MaxBody), then the body:
//     type u8 | id u32 (big-endian) | the fields of the type, in this order:
//   name     u8 length (1-255) + bytes        service, topic and item names, as text
//   format   u16                              clipboard-style format number (1: text)
//   flags    u8                               bit 0: acknowledge each advise item
//   data     u32 length (0 to MaxData) + bytes
//   reason   u8                               why a transaction was refused (0: it was not)
//   version  u8                               a version of this format, 1 or 2
//   versions u32                              a set of versions: bit n stands for version n
//   first    u32                              the transaction of a record's first try
//
//   type                 from    id                      fields                          since
//   0x01 Hello           client  0                       version, service name, topic name   1
//   0x02 Poke            client  transaction             item name, format, data             1
//   0x03 Request         client  transaction             item name, format                   1
//   0x04 AdviseStart     client  transaction             item name, format, flags            1
//   0x05 AdviseStop      client  transaction             item name                           1
//   0x06 AdviseAck       client  sequence of the item    (none)                              1
//   0x07 PokeAgain       client  transaction             first, item name, format, data      2
//   0x10 Ack             server  transaction (Hello: 0)  (none)                              1
//   0x11 Nack            server  transaction (Hello: 0)  reason                              1
//   0x12 Data            server  transaction             format, data                        1
//   0x13 Advise          server  sequence                item name, format, flags, data      1
//   0x14 Welcome         server  0                       version, versions, reason           2
//
// Opening: the client sends Hello with the version it wants to speak and nothing else until the
// answer. To a Hello of version 2 or later the server answers Welcome: its own (newest) version,
// every version it accepts, and reason 0 when it grants the topic in the Hello's version (which the
// conversation then speaks), else why not (BadVersion: the Hello's version is not among those it
// accepts; the client may open again in one of them). To a Hello of version 1 it answers as
// version 1 did: Ack, or Nack with the reason. A refusal ends the conversation. A server of version
// 1 answers any other version with Nack BadVersion; a client then opens again in version 1.
//
// Afterwards every client message but AdviseAck is answered by exactly one Ack, Nack or Data with
// its id, in any order. An Advise with flags bit 0 set waits for its AdviseAck before the server
// sends the next item of that loop. Either side ends the conversation by closing the socket; a
// frame that breaks these rules ends it too, but a message of a type the reader does not know is
// skipped by its length (a later version may add types; they are sent only once both sides spoke
// of a version that has them).
//
// Retries (version 2): a client that got no answer in time sends the poke again as PokeAgain, a
// new transaction naming the first try's. A server that has carried out that transaction (or an
// earlier PokeAgain of it) answers Ack without carrying it out again; an answer to an earlier try
// that comes late tells the client the record arrived. A client speaking version 1 repeats the
// plain Poke.
//
// Reserved, for later versions: types 0x00, 0x08 to 0x0f and 0x15 to 0xff (skipped by a reader
// of this version); flags bits 1 to 7 (sent as 0, ignored when read); reasons 5 to 255 (read as
// a refusal); version 0 and bits 0 and 3 to 31 of a versions set.
//
// One exchange, byte by byte: the client opens topic "T" of service "S" in version 2 and the
// server grants it (it speaks version 2 and accepts 1 and 2); then the client pokes the six bytes
// "G0AAA" NUL to item "INFODATA" as transaction 7, gets no answer in time and pokes them again as
// transaction 8; the server, which has carried out transaction 7 already, only acknowledges it:
//   client: 00 00 00 0a  01  00 00 00 00  02  01 53  01 54
//   server: 00 00 00 0b  14  00 00 00 00  02  00 00 00 06  00
//   client: 00 00 00 1a  02  00 00 00 07  08 49 4e 46 4f 44 41 54 41  00 01
//           00 00 00 06  47 30 41 41 41 00
//   client: 00 00 00 1e  07  00 00 00 08  00 00 00 07  08 49 4e 46 4f 44 41 54 41  00 01
//           00 00 00 06  47 30 41 41 41 00
//   server: 00 00 00 05  10  00 00 00 08
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace wire {

// The newest version this side speaks, and the versions it can speak.
inline constexpr quint8 Version = 2;
inline constexpr quint32 SpokenVersions = 1u << 1 | 1u << 2;
inline constexpr quint16 TextFormat = 1;
inline constexpr qsizetype MaxName = 255;
inline constexpr qsizetype MaxData = 256 * 1024;
inline constexpr qsizetype MaxBody = 1 + 4 + 4 + 1 + MaxName + 2 + 4 + MaxData;

enum class Type : quint8 {
    Hello = 0x01,
    Poke = 0x02,
    Request = 0x03,
    AdviseStart = 0x04,
    AdviseStop = 0x05,
    AdviseAck = 0x06,
    PokeAgain = 0x07,
    Ack = 0x10,
    Nack = 0x11,
    Data = 0x12,
    Advise = 0x13,
    Welcome = 0x14,
};

enum class Reason : quint8 {
    None = 0,    // Welcome: granted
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
    quint32 versions = 0;
    quint32 first = 0;
    QByteArray service;
    QByteArray topic;
    QByteArray item;
    quint16 format = TextFormat;
    quint8 flags = 0;
    Reason reason = Reason::Refused;
    QByteArray data;

    bool operator==(const Message &) const = default;
};

// Whether a type is one of this version's.
bool knownType(quint8 type);

// The frame of one message. Names and data longer than their limits are cut to them.
QByteArray encode(const Message &message);

// One body (without its length prefix); nothing when it breaks the format or its type is unknown.
std::optional<Message> decodeBody(QByteArrayView body);

// Cuts a byte stream into messages, skipping those of unknown types. Once it has met a broken
// frame it stays broken: the stream cannot be resynchronised, so the conversation must end.
class FrameReader
{
public:
    enum class Result { Message, NeedMore, Broken };

    void feed(QByteArrayView bytes);
    Result next(Message &out);
    bool broken() const { return broken_; }
    // Bytes held for an unfinished frame; never more than one frame.
    qsizetype buffered() const { return buffer_.size() - offset_; }
    // Messages of unknown types skipped so far.
    qint64 skipped() const { return skipped_; }

private:
    void breakDown();

    QByteArray buffer_;
    qsizetype offset_ = 0;
    bool broken_ = false;
    qint64 skipped_ = 0;
};

// The socket's file name (without directory) for a service.
QString socketName(QByteArrayView service);
// The socket's full path in the user's runtime directory.
QString socketPath(QByteArrayView service);
// The longest socket path the system takes, in bytes (without the terminating NUL).
qsizetype maxSocketPath();
// Why a socket cannot have this path (empty: it can).
QString socketPathProblem(const QString &path);

} // namespace wire
