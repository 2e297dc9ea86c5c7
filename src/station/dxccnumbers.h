#pragma once
// The DXCC entity numbers of the countries of the country file, which names its countries but
// does not number them; ADIF logs number them. Generated from cty.csv.
#include <QByteArrayView>

// The DXCC number of the country with this main prefix as the country file writes it ("*IT9"
// for Sicily gives Italy's number); 0 when it is not known.
int dxccNumberOf(QByteArrayView mainPrefix);
