#pragma once
// The Alerts page: the watch list (calls with wildcards, countries, the needs, each with its band
// and mode limits), the alert sound with its Browse, and the quiet time, the [ALERTS] keys. It
// refuses an entry that cannot be watched; the session takes the keys over after every OK.
#include "propertiespage.h"

class CounterField;
class QCheckBox;
class QLineEdit;

class AlertsPage : public PropertiesPage
{
    Q_OBJECT
public:
    explicit AlertsPage(Settings &settings, QWidget *parent = nullptr);

    QString title() const override;
    void store() override;
    std::optional<Refusal> refusal() const override;

protected:
    void setUpPage() override;

private:
    struct NeedRow {
        QCheckBox *chosen;
        QLineEdit *limits;
        const char *word; // as [ALERTS] NEEDS writes it
    };
    // The need's entry as the file writes it, or nothing when it is not chosen.
    static QByteArray needEntry(const NeedRow &row);

    QLineEdit *calls_;
    QLineEdit *countries_;
    NeedRow needs_[3];
    QLineEdit *sound_;
    CounterField *quiet_;
};
