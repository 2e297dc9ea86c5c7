#pragma once
// The About box: program name, version, the settings file in use and OK. Modeless, owned and
// shown by the main frame, which stays usable while it is open.
#include <QDialog>

class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};
