#pragma once
// The answer to "Do I need this?" for one spot: the spot's call, country, band and mode, and what
// the log says (new country, new band, new mode, or worked before with the last QSO), on the
// colour the DX list marks it with. Modeless, one for the whole run, owned by the desk, which fills
// it each time the operator asks.
#include "homestation.h"

#include <QDialog>

class QLabel;

class NeedWindow : public QDialog
{
    Q_OBJECT
public:
    explicit NeedWindow(QWidget *parent = nullptr);

    void showAnswer(const HomeStation::NeedReport &report);

    QString heading() const;
    QString verdict() const;

private:
    QLabel *heading_;
    QLabel *verdict_;
};
