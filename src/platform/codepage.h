#pragma once
// The OEM code page the cluster world speaks (437): received text that is not UTF-8 is shown
// through it, and text the operator composes is converted to it before it is sent.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

QString oemToUnicode(QByteArrayView bytes);
// A character the code page cannot hold becomes '?'.
QByteArray unicodeToOem(const QString &text);
