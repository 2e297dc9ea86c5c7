#pragma once
// What an edit field takes as it is typed: letters put in capitals, only some characters, and a
// limit in bytes of the settings file (a text of non-ASCII characters takes more bytes than
// characters). Used by the dialogs and the Properties pages.
#include <QString>
#include <QValidator>

#include <optional>

class FieldValidator : public QValidator
{
public:
    // maxBytes 0: no limit; allowed empty: every character.
    FieldValidator(QObject *parent, bool capitals, int maxBytes = 0, const QString &allowed = {})
        : QValidator(parent), capitals_(capitals), maxBytes_(maxBytes), allowed_(allowed)
    {
    }
    State validate(QString &input, int &pos) const override;

    static constexpr char Digits[] = "0123456789";

private:
    bool capitals_;
    int maxBytes_;
    QString allowed_;
};

// A TCP port as typed: a number from 1 to 65535, or nothing.
std::optional<int> tcpPortOf(QStringView text);
