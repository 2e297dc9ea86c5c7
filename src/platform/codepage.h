#pragma once
// Conversion between the cluster's OEM code page (437 unless told otherwise) and the text the
// widgets show. Used by the DX list for comments and by the terminal for everything it shows and
// sends; characters the code page lacks become '?'.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>

class OemCodePage
{
public:
    // A single-byte code page known to the platform's converters, e.g. "IBM437" or "IBM737";
    // an unknown name falls back to Latin-1, so every byte still shows as something.
    explicit OemCodePage(const char *name = "IBM437");

    QString toUnicode(QByteArrayView oem) const;
    QByteArray fromUnicode(QStringView text) const;

private:
    std::array<char16_t, 256> toUnicode_{};
};

// The default code page, built once.
QString oemToUnicode(QByteArrayView oem);
QByteArray unicodeToOem(QStringView text);
