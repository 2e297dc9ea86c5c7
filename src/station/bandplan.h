#pragma once
// Bands and modes of spots and log entries: which band a frequency lies in, what mode a spot is
// in (from its comment, else by band convention), which mode a rig is set to for it, and which
// award class (CW, phone, digital) a mode counts for. Pure functions over the band plan.
#include <QByteArrayView>

namespace bandplan {

// A band by its index into the band table; NoBand outside every band.
inline constexpr int NoBand = -1;

enum class Mode : quint8 { Unknown, Cw, Ssb, Ft8, Ft4, Rtty, Psk, Am, Fm };
// What counts as a new mode for a country: DXCC's classes.
enum class ModeClass : quint8 { Unknown, Cw, Phone, Digital };

int bandOf(double kHz);
// "20m", "70cm", ... as ADIF writes them; empty for NoBand.
QByteArrayView bandName(int band);
// The band of an ADIF BAND value, case ignored; NoBand when unknown.
int bandNamed(QByteArrayView adifBand);
int bandCount();
// A band's lower and upper edge in kHz; both 0 for NoBand.
struct Edges {
    double low = 0;
    double high = 0;
};
Edges bandEdges(int band);

// The spot's mode: a mode word in the comment ("CW", "FT8", "RTTY", "USB" ...) first, then the
// FT8 and FT4 calling frequencies, then the CW and phone segments of the band; Unknown in between
// (a digital segment with no word to tell).
Mode spotMode(double kHz, QByteArrayView comment);
// The Hamlib mode name a rig is set to for a mode at a frequency ("CW", "USB", "LSB", "PKTUSB",
// "RTTY", "AM", "FM"); empty for Unknown (the rig keeps its mode).
QByteArrayView rigMode(Mode mode, double kHz);
QByteArrayView modeName(Mode mode);

ModeClass classOf(Mode mode);
// The class of an ADIF MODE (and SUBMODE) value.
ModeClass adifModeClass(QByteArrayView mode);
// "CW", "phone", "digital".
QByteArrayView className(ModeClass modeClass);

} // namespace bandplan
