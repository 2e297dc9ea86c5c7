#pragma once
// Turns the bytes one connection delivers into text. The code page is decided per connection:
// UTF-8 until the node sends a sequence that is no UTF-8, then the OEM code page for the rest of
// that connection, unless the settings force either. A UTF-8 character cut between the chunks of
// one read is joined; one cut at the end of a read is shown at once and put right if the next read
// completes it. Used by TextPane, which it tells what to take back.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class ReceivedDecoder
{
public:
    enum class Encoding { Auto, Utf8, Oem };

    // What to draw: first take back the last `retract` characters drawn, then add `text`.
    struct Text {
        qsizetype retract = 0;
        QString text;
    };

    explicit ReceivedDecoder(Encoding encoding = Encoding::Auto) : encoding_(encoding) {}

    // [PACKET] ENCODING: "UTF-8" or "OEM" force one; anything else (the default "AUTO") decides.
    static Encoding fromSetting(QByteArrayView value);

    // A new connection: the code page is decided afresh. Nothing is held at this point once
    // endOfRead() was called.
    void startConnection();
    // One chunk of a read.
    Text decode(QByteArrayView chunk);
    // The read ended: an unfinished character is drawn now (provisionally).
    QString endOfRead();
    // Something else was drawn after the provisional character: it stays as drawn.
    void settle() { provisional_.clear(); }

    bool holding() const { return !carry_.isEmpty(); }
    // The connection's text is read through the OEM code page (decided or forced).
    bool oem() const { return encoding_ == Encoding::Oem || decidedOem_; }

private:
    Encoding encoding_;
    bool decidedOem_ = false;
    QByteArray carry_;       // an unfinished UTF-8 character at the end of the last chunk
    QByteArray provisional_; // such a character drawn at the end of the last read
    qsizetype provisionalDrawn_ = 0;
};
