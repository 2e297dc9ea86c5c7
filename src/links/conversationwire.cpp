/*
 * Turns Message values into length-prefixed big-endian frames and back, and names the local socket
 * of a service. encode writes the type and id, then only the fields of that type through the put
 * helpers; decodeBody reads them back in the same order through Cursor, where the first failed
 * check fails the whole body. FrameReader keeps socket bytes in one buffer with a read offset and
 * hands out one decoded message per next() call. It skips bodies of unknown types by their length,
 * and after a broken frame it drops its buffer and answers Broken from then on.
 */
#include "conversationwire.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/un.h>

namespace wire {

namespace {

void putU8(QByteArray &out, quint8 v)
{
    out += char(v);
}

void putU16(QByteArray &out, quint16 v)
{
    out += char(v >> 8);
    out += char(v & 0xFF);
}

void putU32(QByteArray &out, quint32 v)
{
    out += char(v >> 24);
    out += char((v >> 16) & 0xFF);
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
}

void putName(QByteArray &out, const QByteArray &name)
{
    // Cutting to MaxName keeps the length within one byte. Cutting data to MaxData keeps every
    // body within MaxBody: PokeAgain, the largest type, takes 1+4+4+1+MaxName+2+4+MaxData bytes,
    // which is exactly MaxBody.
    const QByteArray cut = name.left(MaxName);
    putU8(out, quint8(cut.size()));
    out += cut;
}

void putData(QByteArray &out, const QByteArray &data)
{
    const QByteArray cut = data.left(MaxData);
    putU32(out, quint32(cut.size()));
    out += cut;
}

quint32 readU32(const char *p)
{
    // Reading through unsigned char stops a byte of 0x80 or more from sign-extending into the
    // upper bits.
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]);
}

// Reads fields from a body; every read checks what is left, and a failed read stays failed.
class Cursor
{
public:
    // The cursor only views the bytes, so the body must outlive it. Each read after a failure
    // returns 0 or an empty array.
    explicit Cursor(QByteArrayView bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == bytes_.size(); }

    quint8 u8()
    {
        if (!need(1))
            return 0;
        return quint8(bytes_[pos_++]);
    }
    quint16 u16()
    {
        if (!need(2))
            return 0;
        const auto hi = quint8(bytes_[pos_]);
        const auto lo = quint8(bytes_[pos_ + 1]);
        pos_ += 2;
        return quint16(hi << 8 | lo);
    }
    quint32 u32()
    {
        if (!need(4))
            return 0;
        const quint32 v = readU32(bytes_.data() + pos_);
        pos_ += 4;
        return v;
    }
    QByteArray name()
    {
        const quint8 n = u8();
        // A zero-length name breaks the format, as the header allows names of 1 to 255 bytes only.
        if (ok_ && n == 0)
            ok_ = false;
        return take(n);
    }
    QByteArray data()
    {
        const quint32 n = u32();
        // A claimed length above MaxData fails before take(), so a huge length never reaches the
        // slice.
        if (n > quint32(MaxData))
            ok_ = false;
        return take(qsizetype(n));
    }

private:
    bool need(qsizetype n)
    {
        if (ok_ && bytes_.size() - pos_ < n)
            ok_ = false;
        return ok_;
    }
    QByteArray take(qsizetype n)
    {
        if (!need(n))
            return {};
        const QByteArray out = bytes_.sliced(pos_, n).toByteArray();
        pos_ += n;
        return out;
    }

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

} // namespace

bool knownType(quint8 t)
{
    // There are two ranges, client types 0x01 to 0x07 and server types 0x10 to 0x14. Everything in
    // between or beyond counts as a later version's type.
    return (t >= quint8(Type::Hello) && t <= quint8(Type::PokeAgain)) ||
           (t >= quint8(Type::Ack) && t <= quint8(Type::Welcome));
}

QByteArray encode(const Message &m)
{
    QByteArray body;
    // Every body starts with the type and the id, whatever the type. The reader depends on this:
    // it checks body[0] before it decodes anything.
    putU8(body, quint8(m.type));
    putU32(body, m.id);
    switch (m.type) {
    case Type::Hello:
        putU8(body, m.version);
        putName(body, m.service);
        putName(body, m.topic);
        break;
    case Type::Poke:
        putName(body, m.item);
        putU16(body, m.format);
        putData(body, m.data);
        break;
    case Type::PokeAgain:
        putU32(body, m.first);
        putName(body, m.item);
        putU16(body, m.format);
        putData(body, m.data);
        break;
    case Type::Request:
        putName(body, m.item);
        putU16(body, m.format);
        break;
    case Type::AdviseStart:
        putName(body, m.item);
        putU16(body, m.format);
        putU8(body, m.flags);
        break;
    case Type::AdviseStop:
        putName(body, m.item);
        break;
    case Type::AdviseAck:
    case Type::Ack:
        break;
    case Type::Nack:
        putU8(body, quint8(m.reason));
        break;
    case Type::Data:
        putU16(body, m.format);
        putData(body, m.data);
        break;
    case Type::Advise:
        putName(body, m.item);
        putU16(body, m.format);
        putU8(body, m.flags);
        putData(body, m.data);
        break;
    case Type::Welcome:
        putU8(body, m.version);
        putU32(body, m.versions);
        putU8(body, quint8(m.reason));
        break;
    }
    QByteArray frame;
    frame.reserve(4 + body.size());
    // The length prefix counts the body only. The Hello of topic "T" on service "S" has a 10-byte
    // body: 1 type, 4 id, 1 version and 2+2 for the names.
    putU32(frame, quint32(body.size()));
    frame += body;
    return frame;
}

std::optional<Message> decodeBody(QByteArrayView body)
{
    Cursor in(body);
    const quint8 type = in.u8();
    // An unknown type also returns nothing here. FrameReader checks knownType before it calls
    // this, so inside the reader this case ends as a skip, not as a break.
    if (!in.ok() || !knownType(type))
        return std::nullopt;
    Message m;
    m.type = Type(type);
    m.id = in.u32();
    switch (m.type) {
    case Type::Hello:
        m.version = in.u8();
        m.service = in.name();
        m.topic = in.name();
        break;
    case Type::Poke:
        m.item = in.name();
        m.format = in.u16();
        m.data = in.data();
        break;
    case Type::PokeAgain:
        m.first = in.u32();
        m.item = in.name();
        m.format = in.u16();
        m.data = in.data();
        break;
    case Type::Request:
        m.item = in.name();
        m.format = in.u16();
        break;
    case Type::AdviseStart:
        m.item = in.name();
        m.format = in.u16();
        m.flags = in.u8();
        break;
    case Type::AdviseStop:
        m.item = in.name();
        break;
    case Type::AdviseAck:
    case Type::Ack:
        break;
    case Type::Nack:
        m.reason = Reason(in.u8());
        break;
    case Type::Data:
        m.format = in.u16();
        m.data = in.data();
        break;
    case Type::Advise:
        m.item = in.name();
        m.format = in.u16();
        m.flags = in.u8();
        m.data = in.data();
        break;
    case Type::Welcome:
        m.version = in.u8();
        m.versions = in.u32();
        m.reason = Reason(in.u8());
        break;
    }
    // Bytes left over mean the two sides disagree about the layout.
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return m;
}

void FrameReader::feed(QByteArrayView bytes)
{
    // A broken stream cannot be resynchronised, so any later bytes are ignored instead of being
    // buffered.
    if (broken_)
        return;
    // Drop what earlier frames used before growing the buffer.
    if (offset_ > 0 && offset_ == buffer_.size()) {
        buffer_.clear();
        offset_ = 0;
    } else if (offset_ > 4096 && offset_ * 2 > buffer_.size()) {
        buffer_.remove(0, offset_);
        offset_ = 0;
    }
    buffer_.append(bytes.data(), bytes.size());
}

FrameReader::Result FrameReader::next(Message &out)
{
    while (!broken_) {
        const qsizetype available = buffer_.size() - offset_;
        if (available < 4)
            return Result::NeedMore;
        const quint32 length = readU32(buffer_.constData() + offset_);
        // A length of zero has no room for a type byte. A length above MaxBody cannot come from a
        // valid encoder and would make the reader wait for an unbounded amount.
        if (length == 0 || length > quint32(MaxBody)) {
            breakDown();
            break;
        }
        // A partial frame stays in the buffer with the offset unchanged, so the next call reads
        // the same prefix again.
        if (available - 4 < qsizetype(length))
            return Result::NeedMore;
        const QByteArrayView body(buffer_.constData() + offset_ + 4, qsizetype(length));
        // The offset moves past the frame before decoding, so a skipped frame is already used. The
        // view points into buffer_, so decoding must finish before feed() changes the buffer.
        offset_ += 4 + qsizetype(length);
        // A later version's message: its length says where the next one starts.
        if (!knownType(quint8(body[0]))) {
            ++skipped_;
            continue;
        }
        std::optional<Message> message = decodeBody(body);
        if (!message) {
            breakDown();
            break;
        }
        out = std::move(*message);
        return Result::Message;
    }
    return Result::Broken;
}

void FrameReader::breakDown()
{
    // Clearing the buffer frees the held bytes at once, so heldBytes-style counts drop to zero
    // after a fault.
    broken_ = true;
    buffer_.clear();
    offset_ = 0;
}

QString socketName(QByteArrayView service)
{
    QString name = QStringLiteral("dzconv-");
    for (const char c : service) {
        // Only ASCII letters are lowered by hand, independent of locale. Every other byte,
        // including each byte of a multi-byte character, becomes '-'. For example, "My Svc.2"
        // gives "dzconv-my-svc-2", and "A B" and "A.B" share one name.
        const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        const bool keep = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9');
        name += QLatin1Char(keep ? lower : '-');
    }
    return name;
}

QString socketPath(QByteArrayView service)
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') +
           socketName(service);
}

qsizetype maxSocketPath()
{
    // One byte of sun_path is kept for the terminating NUL.
    return qsizetype(sizeof(sockaddr_un::sun_path)) - 1;
}

QString socketPathProblem(const QString &path)
{
    // The path is measured in bytes in the file-system encoding, not in QString characters,
    // because the system's limit is counted in bytes.
    const qsizetype length = QFile::encodeName(path).size();
    if (length <= maxSocketPath())
        return {};
    return QStringLiteral(
               "the socket path %1 is %2 bytes long, more than the %3 the system allows: "
               "set XDG_RUNTIME_DIR to a shorter directory")
        .arg(path)
        .arg(length)
        .arg(maxSocketPath());
}

} // namespace wire
