#pragma once
// The Scripts page: the connect script and the disconnect script ([SCRIPT] SCRIPTCONNECT and
// SCRIPTDCONNECT). The connection controller reads them at its next script step.
#include "propertiespage.h"

class QLineEdit;
class QVBoxLayout;

class ScriptsPage : public PropertiesPage
{
    Q_OBJECT
public:
    explicit ScriptsPage(Settings &settings, QWidget *parent = nullptr);

    QString title() const override;
    void store() override;

protected:
    void setUpPage() override;

private:
    QLineEdit *addScriptGroup(QVBoxLayout *layout, const char *caption, const char *note,
                              const char *chooserTitle, const char *fieldName);

    QLineEdit *connect_;
    QLineEdit *disconnect_;
};
