#pragma once
// Reads the operator's ADIF log (.adi): the fields a "do I need this?" answer rests on (with the
// confirmations each QSO received), from
// every record that can be read; damaged and unfinished records are left out and counted. A pure
// function over the file's bytes; the log loader runs it off the window's thread.
#include "bandplan.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

struct Qso {
    QByteArray call; // upper case
    int band = bandplan::NoBand;
    QByteArray mode; // SUBMODE when given, else MODE ("FT4", "CW", "USB")
    bandplan::ModeClass modeClass = bandplan::ModeClass::Unknown;
    int date = 0;             // yyyymmdd, 0 when not given
    int time = 0;             // hhmmss, 0 when not given
    int dxcc = 0;             // DXCC entity number, 0 when not given
    quint8 confirmations = 0; // adif::Confirmation bits received ("Y")
};

struct AdifLog {
    std::vector<Qso> qsos;
    int skipped = 0; // records without a call, with a damaged field, or cut off at the end
};

namespace adif {

// Where a QSO was confirmed: QSL_RCVD (a card), LOTW_QSL_RCVD, EQSL_QSL_RCVD.
enum Confirmation : quint8 { QslCard = 1, Lotw = 2, Eqsl = 4 };
inline constexpr int ConfirmationKinds = 3;
// "QSL,LOTW,EQSL" as the settings write it (case ignored, unknown words skipped), and back.
quint8 confirmationsNamed(QByteArrayView words);
QByteArray confirmationsText(quint8 confirmations);

// A field longer than this is damage, not data.
inline constexpr qsizetype MaxFieldLength = 1 << 20;

AdifLog read(QByteArrayView text);

} // namespace adif
