#pragma once
// A digits-only field with an up-down counter at its right edge. Typing is limited only by what the
// setting can hold; the counter steps within its own, smaller range (and brings a typed value from
// outside it back in). Used for the minute fields of the Properties pages.
#include <QSpinBox>

class CounterField : public QSpinBox
{
    Q_OBJECT
public:
    CounterField(int stepMaximum, int typedMaximum, QWidget *parent = nullptr);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int stepMaximum_;
};
