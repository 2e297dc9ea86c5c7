#pragma once
// What an operator's call looks like: checked where the operator types it (the welcome dialog,
// the Radio page) before it is stored. A pure function.
#include <QByteArrayView>

namespace callsign {

// A call as nodes take it at their login: letters and digits with at least one of each (3 to 10
// of them, "G0ABC", "2E0XYZ", "4U1UN"), an optional prefix or suffix after a slash ("EA8/DL1ABC",
// "DL1ABC/P") and an optional SSID of one or two digits ("G0ABC-2"). Either case.
bool isCall(QByteArrayView text);

} // namespace callsign
