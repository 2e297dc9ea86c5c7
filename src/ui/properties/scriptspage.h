#pragma once
// The Scripts page: the connect script and the disconnect script ([SCRIPT] SCRIPTCONNECT and
// SCRIPTDCONNECT); a field the operator did not change is not written. The connection controller
// reads them at its next script step.
#include "propertiespage.h"

#include <QHash>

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
    QHash<const QLineEdit *, QString> shown_; // what each field showed when the page was set up
};
