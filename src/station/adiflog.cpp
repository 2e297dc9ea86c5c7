/*
 * Parses ADIF text into a log of QSOs. recordsStart skips any header, then read walks each "<...>"
 * tag and hands the data of each length-prefixed field to a Record. At every <EOR> that Record
 * either yields a Qso or counts as skipped, and is then reset. Record keeps the fields in any
 * order and settles band and mode only in finish, so a FREQ can supply a missing BAND and a
 * SUBMODE can replace the MODE. A single table of confirmation names serves both
 * confirmationsNamed and confirmationsText.
 */
#include "adiflog.h"

#include "asciitext.h"

#include <QByteArrayList>

namespace adif {
namespace {

using asciitext::upper;
// Field and tag names are compared with the case ignored: "<call:6>" is "<CALL:6>".
using asciitext::isWord;

// Digits only, at most the given count; -1 otherwise.
qint64 digits(QByteArrayView text, int maxDigits)
{
    // Trimmed first, so " 0815 " counts as four digits; the digit limit also keeps the value
    // within int for the callers' casts.
    text = text.trimmed();
    if (text.isEmpty() || text.size() > maxDigits)
        return -1;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

QByteArray upperText(QByteArrayView text)
{
    QByteArray out = text.trimmed().toByteArray();
    for (char &c : out)
        c = upper(c);
    return out;
}

// Where the records begin: after <EOH> when the file has a header (it does not begin with "<").
qsizetype recordsStart(QByteArrayView text)
{
    // Text that begins with '<' is taken to have no header. Without any <EOH>, reading starts at 0
    // and the header text is scanned as records.
    if (text.isEmpty() || text[0] == '<')
        return 0;
    for (qsizetype at = text.indexOf('<'); at >= 0; at = text.indexOf('<', at + 1)) {
        // The bounds check keeps the five-byte slice inside the text, and isWord lets "<eoh>"
        // match as well.
        if (at + 5 <= text.size() && isWord(text.sliced(at, 5), "<EOH>"))
            return at + 5;
    }
    return 0;
}

// Fields of the record being read; any means some field was seen and damaged means a tag could not
// be read, and together they decide whether a dropped record counts as skipped.
struct Record {
    Qso qso;
    QByteArray mode;
    QByteArray submode;
    double freqMhz = 0;
    bool any = false;
    bool damaged = false;

    void take(QByteArrayView name, QByteArrayView value)
    {
        // A field read again overwrites the earlier one; an unknown name only marks the record as
        // non-empty.
        any = true;
        if (isWord(name, "CALL")) {
            qso.call = upperText(value);
        } else if (isWord(name, "BAND")) {
            qso.band = bandplan::bandNamed(value);
        } else if (isWord(name, "FREQ")) {
            bool ok = false;
            // A FREQ that does not parse becomes 0, so finish derives no band from it.
            freqMhz = value.trimmed().toDouble(&ok);
            if (!ok)
                freqMhz = 0;
        } else if (isWord(name, "MODE")) {
            mode = upperText(value);
        } else if (isWord(name, "SUBMODE")) {
            submode = upperText(value);
        } else if (isWord(name, "QSO_DATE")) {
            // digits gives -1 for non-digits or more than 8 of them, and qMax turns that into 0,
            // "not given".
            qso.date = int(qMax<qint64>(0, digits(value, 8)));
        } else if (isWord(name, "TIME_ON")) {
            const qint64 t = digits(value, 6);
            // Four digits are hhmm and get seconds appended: "1234" becomes 123400; six digits
            // such as "123456" are kept as they are.
            qso.time = t < 0 ? 0 : int(value.trimmed().size() == 4 ? t * 100 : t);
        } else if (isWord(name, "DXCC")) {
            qso.dxcc = int(qMax<qint64>(0, digits(value, 4)));
        } else if (isWord(name, "QSL_RCVD")) {
            confirm(QslCard, value);
        } else if (isWord(name, "LOTW_QSL_RCVD")) {
            confirm(Lotw, value);
        } else if (isWord(name, "EQSL_QSL_RCVD")) {
            confirm(Eqsl, value);
        }
    }

    // "Y" is a confirmation received; "N", "R" (requested), "I" (ignore) are none.
    void confirm(Confirmation kind, QByteArrayView value)
    {
        // Anything but "Y" clears the bit, so a later "N" for the same kind undoes an earlier "Y".
        if (isWord(value.trimmed(), "Y"))
            qso.confirmations |= kind;
        else
            qso.confirmations &= quint8(~kind);
    }

    // The finished QSO, or false when the record cannot count.
    bool finish()
    {
        if (damaged || qso.call.isEmpty())
            return false;
        // BAND wins over FREQ. FREQ is in MHz and bandOf takes kHz: 14.074 becomes 14074, the 20m
        // index.
        if (qso.band == bandplan::NoBand && freqMhz > 0)
            qso.band = bandplan::bandOf(freqMhz * 1000);
        // The stored mode prefers SUBMODE, but the class prefers MODE: MODE "MFSK" with SUBMODE
        // "FT4" stores "FT4" with class Digital.
        qso.mode = submode.isEmpty() ? mode : submode;
        qso.modeClass = bandplan::adifModeClass(mode.isEmpty() ? submode : mode);
        return true;
    }
};

struct ConfirmationName {
    Confirmation kind;
    const char *name;
};
// The table order is the order in which confirmationsText writes the names.
constexpr ConfirmationName confirmationNames[ConfirmationKinds] = {
    {QslCard, "QSL"}, {Lotw, "LOTW"}, {Eqsl, "EQSL"}};

} // namespace

quint8 confirmationsNamed(QByteArrayView words)
{
    quint8 set = 0;
    qsizetype start = 0;
    // The "<=" also reads the word after the last comma. "qsl, lotw" gives QslCard|Lotw = 3, and
    // empty text gives one empty word that matches nothing.
    while (start <= words.size()) {
        qsizetype end = words.indexOf(',', start);
        if (end < 0)
            end = words.size();
        const QByteArrayView word = words.sliced(start, end - start).trimmed();
        for (const ConfirmationName &c : confirmationNames) {
            if (isWord(word, c.name))
                set |= c.kind;
        }
        start = end + 1;
    }
    return set;
}

QByteArray confirmationsText(quint8 confirmations)
{
    QByteArrayList names;
    for (const ConfirmationName &c : confirmationNames) {
        if (confirmations & c.kind)
            names.append(c.name);
    }
    // For example 5 (QslCard|Eqsl) gives "QSL,EQSL", and 0 gives empty text.
    return names.join(',');
}

AdifLog read(QByteArrayView text)
{
    AdifLog log;
    Record record;
    qsizetype at = recordsStart(text);
    while (true) {
        at = text.indexOf('<', at);
        if (at < 0)
            break;
        const qsizetype close = text.indexOf('>', at + 1);
        // An unclosed '<' ends reading; the open record is counted as skipped below.
        if (close < 0) {
            record.damaged = true;
            break;
        }
        const QByteArrayView tag = text.sliced(at + 1, close - at - 1);
        at = close + 1;
        const qsizetype colon = tag.indexOf(':');
        // A tag without a colon carries no data. Only EOR acts on the record; others such as a
        // stray <EOH> are passed over.
        if (colon < 0) {
            if (isWord(tag.trimmed(), "EOR")) {
                if (record.finish())
                    log.qsos.push_back(std::move(record.qso));
                else if (record.any || record.damaged)
                    ++log.skipped;
                // The record is reset whether it was kept or skipped, so no field carries over
                // into the next record.
                record = Record{};
            }
            continue;
        }
        // NAME:LENGTH or NAME:LENGTH:TYPE; the length says how many bytes of data follow.
        const QByteArrayView name = tag.first(colon);
        QByteArrayView lengthText = tag.sliced(colon + 1);
        const qsizetype typeColon = lengthText.indexOf(':');
        if (typeColon >= 0)
            lengthText = lengthText.first(typeColon);
        // A length that is not all digits or too large marks the record damaged, and reading goes
        // on just after the tag.
        const qint64 length = digits(lengthText, 7);
        if (length < 0 || length > MaxFieldLength) {
            record.damaged = true;
            record.any = true;
            continue;
        }
        // Compared with the bytes left after the '>', so sliced below never runs past the end.
        if (length > text.size() - at) {
            // The file ends inside this field: the record was still being written.
            record.damaged = true;
            break;
        }
        // The data is taken by count, so it may contain '<' or '>' without ending the field.
        record.take(name, text.sliced(at, length));
        at += length;
    }
    // A last record without <EOR> counts as skipped only if it held a field or damage, so trailing
    // blanks add nothing.
    if (record.any || record.damaged)
        ++log.skipped;
    return log;
}

} // namespace adif
