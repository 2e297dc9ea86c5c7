#pragma once
// A small ADIF log that shows every answer to "Do I need this?" against the package's cty.dat:
// Germany on 20 m CW and 40 m SSB, Japan on 20 m FT8 (numbered), the USA twice (the later QSO on
// 15 m), Sicily (counts for Italy), a QSO known only by its DXCC number, and a record that is
// damaged. Spots that ask: VK2IO (new country), DL2ABC on 15 m (new band), DL2ABC on 20 m FT8
// (new mode), DL2ABC on 20 m CW and I2ABC on 15 m CW (worked before).
#include <QByteArray>

namespace samplelog {

inline const QByteArray text = "Test log written by hand\n"
                               "<ADIF_VER:5>3.1.4 <PROGRAMID:4>test\n"
                               "<EOH>\n"
                               "<CALL:6>DL6FBL <BAND:3>20m <MODE:2>CW <QSO_DATE:8>20230105 "
                               "<TIME_ON:4>1200 <EOR>\n"
                               "<call:6>dl1xyz <freq:5>7.150 <mode:3>SSB <qso_date:8>20230210 "
                               "<eor>\n"
                               "<CALL:6>JA1BRK <BAND:3>20m <MODE:3>FT8 <DXCC:3>339 "
                               "<QSO_DATE:8>20230301 <EOR>\n"
                               "<CALL:4>W1AW <BAND:3>20m <MODE:2>CW <QSO_DATE:8>20220101 "
                               "<TIME_ON:6>235959 <EOR>\n"
                               "<CALL:4>W1AW <BAND:3>15m <MODE:3>SSB <SUBMODE:3>USB "
                               "<QSO_DATE:8>20240615 <TIME_ON:4>0815 <EOR>\n"
                               "<CALL:6>IT9ABC <BAND:3>15m <MODE:2>CW <QSO_DATE:8>20210704 <EOR>\n"
                               "<CALL:5>XX1XX <BAND:2>6m <MODE:3>FT8 <DXCC:3>291 <EOR>\n"
                               "<CALL:5>K1ABC <BAND:x>20m <EOR>\n"
                               "<CALL:6>ZL2IFB <BAND:3>20m <MODE:2>C";

inline constexpr int qsos = 7;
inline constexpr int skipped = 2; // the damaged length and the unfinished last record

} // namespace samplelog
