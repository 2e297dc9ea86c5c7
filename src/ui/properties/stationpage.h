#pragma once
// The Station page: the operator's locator and country file, the rig and the rotator (a model from
// the installed Hamlib's lists, and its port), the ADIF log and which of its confirmations count,
// the [STATION] keys. It refuses a
// locator that is none; the session takes the keys over after every OK.
#include "propertiespage.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace hamlib {
struct Model;
}

class StationPage : public PropertiesPage
{
    Q_OBJECT
public:
    explicit StationPage(Settings &settings, QWidget *parent = nullptr);

    QString title() const override;
    void store() override;
    std::optional<Refusal> refusal() const override;

protected:
    void setUpPage() override;

private:
    // A model list whose port field is greyed while "None" is chosen.
    QComboBox *modelList(const char *name, QLineEdit *port);
    static void fillModels(QComboBox &list, const QList<hamlib::Model> &models, int chosen);
    // The model number of a list's chosen entry; 0 (none) when nothing is chosen.
    static int chosenModel(const QComboBox &list);

    QLineEdit *locator_;
    QLineEdit *countryFile_;
    QComboBox *rigModel_;
    QLineEdit *rigPort_;
    QComboBox *rotModel_;
    QLineEdit *rotPort_;
    QLineEdit *logFile_;
    // Which of the log's confirmations count: a card, LoTW, eQSL (adif::Confirmation order).
    QCheckBox *confirmedBy_[3];
};
