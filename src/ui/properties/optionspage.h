#pragma once
// The Options page: speech and the spot re-announcement with its digipeater path ([CLUSTER]), the
// keep-alive minutes, and the two colours of the terminal ([PACKET] HEADERCOLOR and MYCALLCOLOR).
// The colours are read when the page is built and changed only through their colour buttons, each
// with its custom-colour table for the run.
#include "propertiespage.h"

struct ColourTables;
class CounterField;
class CustomColours;
class QCheckBox;
class QLineEdit;
class QPushButton;

class OptionsPage : public PropertiesPage
{
    Q_OBJECT
public:
    static constexpr int CounterMaximum = 100;
    static constexpr int MinutesMaximum = 2147483647;

    OptionsPage(Settings &settings, ColourTables &tables, QWidget *parent = nullptr);

    QString title() const override;
    void store() override;

protected:
    void setUpPage() override;

private:
    QPushButton *colourButton(const char *text, const char *name, int &colour,
                              CustomColours &table);
    static void showColour(QPushButton *button, int colour);

    QCheckBox *spell_;
    QCheckBox *announce_;
    QLineEdit *via_;
    CounterField *keepAlive_;
    // The colours as the settings file holds them (0x00BBGGRR).
    int header_;
    int mine_;
};
