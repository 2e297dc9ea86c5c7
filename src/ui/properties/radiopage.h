#pragma once
// The Radio page: the radio port of the cluster connection (or TCP/IP), the operator's call (used
// in both modes: the login and the highlight), the cluster call and the country prefix for radio
// mode, and for TCP/IP the node's address and port, its start-up commands and the further nodes the
// connection falls back along. The radio and TCP groups follow the chosen list entry. Reads the
// session's port list, working port and connection state; refuses a call, address or port that
// cannot work; tells the operator when new calls cannot take effect while connected.
#include "clusternodes.h"
#include "propertiespage.h"

#include <QByteArrayList>

#include <functional>

class Notifier;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class RadioPage : public PropertiesPage
{
    Q_OBJECT
public:
    static constexpr int MaxTcpPortDigits = 5;
    // The further nodes' table: its columns.
    enum NodeColumn { HostColumn, PortColumn, ScriptColumn, CommandsColumn, NodeColumns };

    // What the page is given of the session when the sheet is built.
    struct Station {
        QByteArrayList portNames; // the packet engine's radio ports in its order; none reported
        int port = 0;             // the working radio port
        std::function<bool()> connectionIdle;
    };

    RadioPage(Settings &settings, Station station, Notifier &notifier, QWidget *parent = nullptr);

    QString title() const override;
    std::optional<Refusal> refusal() const override;
    void store() override;

protected:
    void setUpPage() override;

private:
    QWidget *createTcpGroup();
    void enableGroups(bool tcp);
    bool tcpChosen() const;
    void addNodeRow(const ClusterNode &node);
    // The table's rows as nodes (rows left empty are no nodes); the first row with a field that
    // cannot work, when there is one.
    QList<ClusterNode> furtherNodes() const;
    std::optional<Refusal> nodeRefusal() const;
    QString cell(int row, int column) const;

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
    QLineEdit *startupCommands_;
    QTableWidget *nodes_;
    QPushButton *addNode_ = nullptr;
    QSpinBox *nodeFailures_;
};
