#pragma once
// The country file of Debian's hamradio-files package, which the program reads by default and
// the tests check against.
#include "countrytable.h"

#include <QFile>

namespace packagecountries {

inline constexpr char path[] = "/usr/share/hamradio-files/cty.dat";
inline constexpr char missing[] =
    "the country file is missing: install Debian's hamradio-files (scripts/deps.sh)";

inline QByteArray text()
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline CountryTable table(CountryTable::Report *report = nullptr)
{
    return CountryTable::parse(text(), report);
}

} // namespace packagecountries
