#pragma once
// Number reading the way the settings file and the cluster texts are read: the C library's atoi
// rule (leading blanks, optional sign, leading digits, 0 without digits), saturated to 32 bits.
#include <QByteArrayView>

int atoiPrefix(QByteArrayView text);
