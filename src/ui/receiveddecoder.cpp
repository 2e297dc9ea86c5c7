#include "receiveddecoder.h"

#include "codepage.h"

#include <QStringDecoder>

namespace {

// How a byte sequence reads as UTF-8: the length of its complete, valid part, and whether the
// rest is only the beginning of a valid character (cut off by the end of the bytes).
struct Utf8Scan {
    qsizetype complete = 0;
    bool valid = true; // false: a sequence that no UTF-8 encoder writes
};

// The range the byte after a lead byte must fall in (overlong forms, surrogates and code points
// above U+10FFFF are no UTF-8); the later continuation bytes are always 80 to BF.
bool secondByteFits(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xED:
        return second >= 0x80 && second <= 0x9F;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return second >= 0x80 && second <= 0xBF;
    }
}

int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

Utf8Scan scanUtf8(QByteArrayView bytes)
{
    Utf8Scan scan;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int length = sequenceLength(lead);
        if (length == 0) {
            scan.valid = false;
            break;
        }
        qsizetype k = 1;
        for (; k < length && i + k < n; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            const bool fits = k == 1 ? secondByteFits(lead, c) : (c & 0xC0) == 0x80;
            if (!fits) {
                scan.valid = false;
                break;
            }
        }
        if (!scan.valid || k < length)
            break; // invalid, or a valid beginning cut off at the end
        i += length;
    }
    scan.complete = i;
    return scan;
}

// The length of a valid but unfinished UTF-8 character at the end of the bytes (0 when none).
qsizetype unfinishedTail(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        const Utf8Scan scan = scanUtf8(bytes.last(back));
        return sequenceLength(c) > back && scan.valid && scan.complete == 0 ? back : 0;
    }
    return 0;
}

// Whether the bytes that follow make the unfinished character a valid one, or at least still a
// valid beginning of one.
bool continuesCharacter(const QByteArray &unfinished, QByteArrayView next)
{
    const auto lead = static_cast<unsigned char>(unfinished.front());
    const qsizetype missing = sequenceLength(lead) - unfinished.size();
    QByteArray joined = unfinished;
    joined += next.first(std::min(next.size(), missing));
    return scanUtf8(joined).valid;
}

} // namespace

ReceivedDecoder::Encoding ReceivedDecoder::fromSetting(QByteArrayView value)
{
    const QByteArray v = value.toByteArray().trimmed().toUpper();
    if (v == "UTF-8" || v == "UTF8")
        return Encoding::Utf8;
    if (v == "OEM")
        return Encoding::Oem;
    return Encoding::Auto;
}

void ReceivedDecoder::startConnection()
{
    decidedOem_ = false;
    carry_.clear();
    provisional_.clear();
}

ReceivedDecoder::Text ReceivedDecoder::decode(QByteArrayView chunk)
{
    Text out;
    QByteArray data;
    if (!provisional_.isEmpty()) {
        // The character drawn at the end of the last read: when this read continues it as UTF-8,
        // the network had cut it, and it is drawn again whole.
        if (!oem() && continuesCharacter(provisional_, chunk)) {
            out.retract = provisionalDrawn_;
            data = provisional_;
        } else if (encoding_ == Encoding::Auto) {
            decidedOem_ = true; // it was no UTF-8: it stays as drawn
        }
        provisional_.clear();
    }
    data += carry_;
    data += chunk;
    carry_.clear();
    if (!oem() && encoding_ == Encoding::Auto && !scanUtf8(data).valid)
        decidedOem_ = true; // this whole read and the rest of the connection
    if (oem()) {
        out.text = oemToUnicode(data);
        return out;
    }
    // UTF-8 (forced UTF-8 shows a sequence that is none as the replacement character).
    const qsizetype keep = data.size() - unfinishedTail(data);
    carry_ = data.mid(keep);
    out.text = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)
                   .decode(QByteArrayView(data).first(keep));
    return out;
}

QString ReceivedDecoder::endOfRead()
{
    if (carry_.isEmpty())
        return {};
    provisional_ = carry_;
    carry_.clear();
    if (encoding_ == Encoding::Utf8) {
        provisionalDrawn_ = 1;
        return QString(QChar::ReplacementCharacter);
    }
    provisionalDrawn_ = provisional_.size();
    return oemToUnicode(provisional_);
}
