#pragma once
// The Radio page: the radio port of the cluster connection (or TCP/IP), the calls and the country
// prefix for radio mode, and the node's address and port for TCP/IP. Exactly one of the two groups
// is enabled, following the chosen list entry. Reads the session's port list, working port and
// connection state; tells the operator when new calls cannot take effect while connected.
#include "propertiespage.h"

#include <QByteArrayList>

#include <functional>

class Notifier;
class QComboBox;
class QLineEdit;

class RadioPage : public PropertiesPage
{
    Q_OBJECT
public:
    static constexpr int MaxTcpPortDigits = 5;

    // What the page is given of the session when the sheet is built.
    struct Station {
        QByteArrayList portNames; // the packet engine's radio ports in its order; none reported
        int port = 0;             // the working radio port
        std::function<bool()> connectionIdle;
    };

    RadioPage(Settings &settings, Station station, Notifier &notifier, QWidget *parent = nullptr);

    QString title() const override;
    void store() override;

protected:
    void setUpPage() override;

private:
    void enableGroups(bool tcp);
    bool tcpChosen() const;

    Station station_;
    Notifier &notifier_;
    QComboBox *ports_;
    QList<QWidget *> radioGroup_;
    QList<QWidget *> tcpGroup_;
    QLineEdit *myCall_;
    QLineEdit *clusterCall_;
    QLineEdit *prefix_;
    QLineEdit *address_;
    QLineEdit *tcpPort_;
};
