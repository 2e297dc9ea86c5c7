#pragma once
// The welcome dialog of the first start: the operator's call, the locator, and how the cluster is
// reached (a public node from the shipped list, the operator's own node, or radio through the
// packet engine). Shown by the Application before the session starts when the settings file does
// not say how to connect ([PACKET] TCPIP absent); OK checks the fields, naming the one to mend,
// and writes TCPIP, TCPADR, TCPPORT, MYCALL and LOCATOR; Cancel writes nothing.
#include "publicnodes.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class Settings;

class WelcomeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WelcomeDialog(Settings &settings, QWidget *parent = nullptr);

    // Whether a start with these settings asks first: nothing says how to reach the cluster.
    static bool wanted(const Settings &settings);

    // Checks the fields; writes them and closes when they can work, else says which to mend.
    void accept() override;

    QLineEdit &call() { return *call_; }
    QLineEdit &locator() { return *locator_; }
    QRadioButton &publicNode() { return *publicNode_; }
    QComboBox &nodeList() { return *nodeList_; }
    QRadioButton &ownNode() { return *ownNode_; }
    QLineEdit &ownHost() { return *ownHost_; }
    QLineEdit &ownPort() { return *ownPort_; }
    QRadioButton &radio() { return *radio_; }

private:
    // The host and port the chosen way names; nothing for radio.
    struct Target {
        QByteArray host;
        int port = 0;
    };
    // Why the fields cannot be stored, and the field to mend; nothing when they can.
    struct Refusal {
        QString text;
        QWidget *field;
    };
    std::optional<Refusal> refusal(Target &target) const;
    void showAbout();

    Settings &settings_;
    QList<PublicNode> nodes_;
    QLineEdit *call_;
    QLineEdit *locator_;
    QRadioButton *publicNode_;
    QComboBox *nodeList_;
    QLabel *about_;
    QRadioButton *ownNode_;
    QLineEdit *ownHost_;
    QLineEdit *ownPort_;
    QRadioButton *radio_;
};
