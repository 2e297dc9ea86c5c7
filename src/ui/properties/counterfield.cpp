/*
 * A spin box that accepts typed values up to typedMaximum, while its arrows and keys step only
 * within 0 to stepMaximum_. stepBy clamps every step into that range, and stepEnabled greys out
 * each arrow at its end.
 */
#include "counterfield.h"

#include <algorithm>

CounterField::CounterField(int stepMaximum, int typedMaximum, QWidget *parent)
    : QSpinBox(parent), stepMaximum_(stepMaximum)
{
    // Digits as the settings file holds them, whatever the desktop's language.
    setLocale(QLocale::c());
    setRange(0, typedMaximum);
    setAccelerated(true);
}

void CounterField::stepBy(int steps)
{
    // Summed in 64 bits so a large step count cannot overflow; a typed 500 with a step maximum of
    // 100 steps back to 100.
    const qint64 stepped = qint64(value()) + steps;
    setValue(int(std::clamp<qint64>(stepped, 0, stepMaximum_)));
    selectAll();
}

QAbstractSpinBox::StepEnabled CounterField::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (value() < stepMaximum_)
        enabled |= StepUpEnabled;
    if (value() > 0)
        enabled |= StepDownEnabled;
    return enabled;
}
