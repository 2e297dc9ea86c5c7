#pragma once
// The Beacon page: the beacon text file and the interval in whole minutes (stored in seconds in
// [PACKET] BEACONEVERY and BTEXTFILE). The session reads both again after every OK.
#include "propertiespage.h"

class CounterField;
class QLineEdit;

class BeaconPage : public PropertiesPage
{
    Q_OBJECT
public:
    static constexpr int CounterMaximum = 10000;
    // The largest interval whose seconds the settings file still holds as a number.
    static constexpr int MinutesMaximum = 2147483647 / 60;

    explicit BeaconPage(Settings &settings, QWidget *parent = nullptr);

    QString title() const override;
    void store() override;

protected:
    void setUpPage() override;

private:
    QLineEdit *file_;
    CounterField *minutes_;
};
