/*
 * Builds, fills and stores the Radio page. The constructor lays out three groups and records which
 * labels and fields belong to radio mode (radioGroup_) and which to TCP/IP (tcpGroup_);
 * enableGroups greys one set or the other whenever the chosen list entry changes. setUpPage fills
 * the list from the Station it was given and fills only the current mode's fields from the
 * settings. refusal checks the call and, in TCP/IP mode, the address, the port and the node table.
 * store writes each non-empty field, writes the node list only in TCP/IP mode, and writes the
 * transport last.
 */
#include "radiopage.h"

#include "callsign.h"
#include "fieldvalidator.h"
#include "ports.h"
#include "settings.h"
#include "windowtexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Upper bound of the failures spin box; its lower bound is 1, so the box never holds zero.
constexpr int MaxNodeFailures = 99;

} // namespace

RadioPage::RadioPage(Settings &settings, Station station, Notifier &notifier, QWidget *parent)
    : PropertiesPage(settings, parent), station_(std::move(station)), notifier_(notifier),
      ports_(new QComboBox(this)), myCall_(new QLineEdit(this)), clusterCall_(new QLineEdit(this)),
      prefix_(new QLineEdit(this)), address_(new QLineEdit(this)), tcpPort_(new QLineEdit(this)),
      startupCommands_(new QLineEdit(this)), nodes_(new QTableWidget(0, NodeColumns, this)),
      nodeFailures_(new QSpinBox(this))
{
    ports_->setObjectName(QStringLiteral("ports"));
    myCall_->setObjectName(QStringLiteral("myCall"));
    clusterCall_->setObjectName(QStringLiteral("clusterCall"));
    prefix_->setObjectName(QStringLiteral("prefix"));
    address_->setObjectName(QStringLiteral("clusterAddress"));
    tcpPort_->setObjectName(QStringLiteral("tcpPort"));
    startupCommands_->setObjectName(QStringLiteral("startupCommands"));
    nodes_->setObjectName(QStringLiteral("nodes"));
    nodeFailures_->setObjectName(QStringLiteral("nodeFailures"));
    limitTo(myCall_, keys::MyCall, true);
    limitTo(clusterCall_, keys::ClusterCall, true);
    limitTo(prefix_, keys::Prefix, true);
    limitTo(address_, keys::TcpAdr);
    // Limited to MaxTcpPortDigits (5) characters from FieldValidator::Digits; refusal() uses
    // tcpPortOf to decide whether the number is a usable port.
    tcpPort_->setValidator(
        new FieldValidator(tcpPort_, false, MaxTcpPortDigits, latin1(FieldValidator::Digits)));
    startupCommands_->setValidator(
        new FieldValidator(startupCommands_, false, clusternodes::CommandsBufferSize - 1));
    // Switching entries regreys the groups at once. setUpPage blocks this signal while it fills
    // the list and calls enableGroups itself afterwards.
    connect(ports_, &QComboBox::currentIndexChanged, this, [this] { enableGroups(tcpChosen()); });

    auto *portGroup = new QGroupBox(latin1(windowtexts::RadioPortGroup), this);
    auto *portLayout = new QVBoxLayout(portGroup);
    portLayout->addWidget(new QLabel(latin1(windowtexts::RadioPortNote), portGroup));
    portLayout->addWidget(ports_);

    auto *callsGroup = new QGroupBox(latin1(windowtexts::RadioCallsGroup), this);
    auto *callsForm = new QFormLayout;
    // Puts a labelled field on the form and, when given a list, records both the label and the
    // field in it so enableGroups greys them together; a null list leaves the row always enabled.
    const auto addRow = [](QFormLayout *form, const char *text, QWidget *field,
                           QList<QWidget *> *group) {
        QLabel *label = labelFor(text, field);
        form->addRow(label, field);
        if (group)
            *group << label << field;
    };
    // The own call is the login and the highlighted call over TCP/IP too: it is never greyed.
    addRow(callsForm, windowtexts::MyCallLabel, myCall_, nullptr);
    // The cluster call and the prefix belong to radio mode only and are greyed while TCP/IP is
    // chosen.
    addRow(callsForm, windowtexts::ClusterCallLabel, clusterCall_, &radioGroup_);
    addRow(callsForm, windowtexts::PrefixLabel, prefix_, &radioGroup_);
    auto *farNote = new QLabel(latin1(windowtexts::FarClusterNote), callsGroup);
    farNote->setWordWrap(true);
    auto *callsLayout = new QVBoxLayout(callsGroup);
    callsLayout->addLayout(callsForm);
    callsLayout->addWidget(farNote);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(portGroup);
    layout->addWidget(callsGroup);
    layout->addWidget(createTcpGroup());
    layout->addStretch();
}

// Every widget made here goes into tcpGroup_, so the whole group greys in radio mode; addNode_ is
// also set here so that enableGroups can cap the number of rows.
QWidget *RadioPage::createTcpGroup()
{
    auto *group = new QGroupBox(latin1(windowtexts::TcpIpWinsock), this);
    auto *form = new QFormLayout;
    const auto addRow = [this, form](const char *text, QWidget *field) {
        QLabel *label = labelFor(text, field);
        form->addRow(label, field);
        tcpGroup_ << label << field;
    };
    addRow(windowtexts::ClusterAddressLabel, address_);
    addRow(windowtexts::TcpPortLabel, tcpPort_);
    addRow(windowtexts::StartupCommandsLabel, startupCommands_);

    QStringList headings;
    for (const char *heading : windowtexts::NodeHeadings)
        headings << latin1(heading);
    nodes_->setHorizontalHeaderLabels(headings);
    nodes_->verticalHeader()->setVisible(false);
    // The columns share the page's width (the port and the script take what they need, host and
    // commands the rest): no heading hides behind a scroll bar.
    QHeaderView *header = nodes_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    // These two calls override the blanket Stretch for the port and script columns only, so they
    // must come after it.
    header->setSectionResizeMode(PortColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ScriptColumn, QHeaderView::ResizeToContents);
    nodes_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A few rows show; more scroll.
    nodes_->setMinimumHeight(nodes_->horizontalHeader()->sizeHint().height() +
                             3 * nodes_->verticalHeader()->defaultSectionSize() + 4);
    // With the maximum equal to the minimum, the table keeps the height of its heading plus three
    // rows (and 4 pixels) at any page size; further rows scroll.
    nodes_->setMaximumHeight(nodes_->minimumHeight());
    auto *add = new QPushButton(latin1(windowtexts::AddNode), group);
    add->setObjectName(QStringLiteral("addNode"));
    auto *remove = new QPushButton(latin1(windowtexts::RemoveNode), group);
    remove->setObjectName(QStringLiteral("removeNode"));
    addNode_ = add;
    // Add appends an empty row and opens its host cell for typing; enableGroups then greys Add
    // once the table holds MaxFurtherNodes rows.
    connect(add, &QPushButton::clicked, this, [this] {
        addNodeRow({});
        nodes_->setCurrentCell(nodes_->rowCount() - 1, HostColumn);
        nodes_->editItem(nodes_->item(nodes_->rowCount() - 1, HostColumn));
        enableGroups(tcpChosen());
    });
    // With no current row (currentRow is -1) nothing is removed; regreying re-enables Add once the
    // table drops below the cap.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (nodes_->currentRow() >= 0)
            nodes_->removeRow(nodes_->currentRow());
        enableGroups(tcpChosen());
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    nodeFailures_->setRange(1, MaxNodeFailures);
    QLabel *failuresLabel = labelFor(windowtexts::NodeFailuresLabel, nodeFailures_);
    buttons->addWidget(failuresLabel);
    buttons->addWidget(nodeFailures_);
    QLabel *nodesLabel = new QLabel(latin1(windowtexts::FurtherNodesNote), group);
    nodesLabel->setWordWrap(true);
    // addNode_ is among these, but enableGroups sets it again after its loop over the group.
    tcpGroup_ << nodesLabel << nodes_ << add << remove << failuresLabel << nodeFailures_;

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(form);
    groupLayout->addWidget(nodesLabel);
    groupLayout->addWidget(nodes_);
    groupLayout->addLayout(buttons);
    return group;
}

QString RadioPage::title() const
{
    return latin1(windowtexts::RadioPageTitle);
}

void RadioPage::setUpPage()
{
    const QByteArrayList &names = station_.portNames;
    // Blocks the list's signals until the method returns, so adding entries and setting the index
    // do not run enableGroups on half-filled fields; the call at the end does it once.
    QSignalBlocker quiet(ports_);
    // With no ports reported, a single placeholder entry stands for the radio side, so the TCP/IP
    // entry is always last and always follows at least one radio entry.
    if (names.isEmpty())
        ports_->addItem(latin1(windowtexts::NoServerConnectionEntry));
    for (const QByteArray &name : names)
        ports_->addItem(QString::fromLocal8Bit(name));
    ports_->addItem(latin1(windowtexts::TcpIpWinsock));

    const bool tcp = settings_.read(keys::TcpIp) != 0;
    // In TCP/IP mode the TCP/IP entry is the one in use, whatever the radio port: showing a radio
    // port there would switch the program to radio mode on OK.
    const int radioEntries = ports_->count() - 1;
    // Example: ports {A, B} give the entries A, B, TCP/IP, so radioEntries is 2. A stored port of
    // 1 selects B; a stored port of 2 or more, or below 0, leaves no entry chosen, and store then
    // writes neither the port nor the transport.
    const int port = station_.port;
    if (tcp)
        ports_->setCurrentIndex(radioEntries);
    else
        ports_->setCurrentIndex(port >= 0 && port < radioEntries ? port : -1);

    // Over TCP/IP the call is the login: the placeholder of a file without one is no call to
    // offer there.
    if (!tcp || settings_.holds(keys::MyCall.section, keys::MyCall.name))
        showValue(myCall_, keys::MyCall);
    myCall_->setPlaceholderText(latin1(windowtexts::MyCallHint));
    // Only the current mode's fields are filled; the other mode's fields stay empty, and store
    // skips empty fields, so those keys stay as the file has them.
    if (tcp) {
        showValue(tcpPort_, keys::TcpPortText);
        showValue(address_, keys::TcpAdr);
    } else {
        showValue(clusterCall_, keys::ClusterCall);
        showValue(prefix_, keys::Prefix);
    }
    // The first node read gives only its commands, to the start-up field; the remaining nodes
    // become table rows. nodes.first() needs the list read to hold at least one node.
    const QList<ClusterNode> nodes = clusternodes::read(settings_);
    startupCommands_->setText(
        QString::fromLocal8Bit(clusternodes::joinCommands(nodes.first().commands)));
    for (qsizetype i = 1; i < nodes.size(); ++i)
        addNodeRow(nodes.at(i));
    nodeFailures_->setValue(clusternodes::failuresBeforeNext(settings_));
    enableGroups(tcp);
}

void RadioPage::addNodeRow(const ClusterNode &node)
{
    const int row = nodes_->rowCount();
    nodes_->insertRow(row);
    // A port of zero or below shows as an empty cell rather than as a number.
    const QString port = node.port > 0 ? QString::number(node.port) : QString();
    const QString script = QString::fromLocal8Bit(node.script);
    const QString commands = QString::fromLocal8Bit(clusternodes::joinCommands(node.commands));
    // The texts follow NodeColumn's order (host, port, script, commands), and the loop below uses
    // that order to place them.
    const QString texts[NodeColumns] = {QString::fromLocal8Bit(node.host), port, script, commands};
    for (int column = 0; column < NodeColumns; ++column)
        nodes_->setItem(row, column, new QTableWidgetItem(texts[column]));
}

QString RadioPage::cell(int row, int column) const
{
    const QTableWidgetItem *item = nodes_->item(row, column);
    // Cells are trimmed, so a cell holding only spaces counts as empty in furtherNodes and
    // nodeRefusal; a missing item reads as empty too.
    return item ? item->text().trimmed() : QString();
}

// Each cell is cut to its key's limit (the host to TcpAdr's, the script to ScriptConnect's), and a
// port cell that tcpPortOf rejects becomes 0.
QList<ClusterNode> RadioPage::furtherNodes() const
{
    QList<ClusterNode> nodes;
    for (int row = 0; row < nodes_->rowCount(); ++row) {
        ClusterNode node;
        node.host = valueFor(keys::TcpAdr, cell(row, HostColumn));
        node.port = tcpPortOf(cell(row, PortColumn)).value_or(0);
        node.script = valueFor(keys::ScriptConnect, cell(row, ScriptColumn));
        node.commands = clusternodes::splitCommands(cell(row, CommandsColumn).toLocal8Bit());
        // Emptiness is tested on the port cell's text, not on node.port, so a row whose only
        // content is a port that does not parse still counts as a node.
        const bool empty = node.host.isEmpty() && cell(row, PortColumn).isEmpty() &&
                           node.script.isEmpty() && node.commands.isEmpty();
        // Rows beyond clusternodes::MaxFurtherNodes are dropped; enableGroups also keeps Add from
        // growing the table past that number.
        if (!empty && int(nodes.size()) < clusternodes::MaxFurtherNodes)
            nodes << node;
    }
    return nodes;
}

std::optional<PropertiesPage::Refusal> RadioPage::nodeRefusal() const
{
    // Walks the rows in order and refuses at the first non-empty row that lacks a host or has a
    // port tcpPortOf rejects. For example, a third row (row 2) without a host is reported as node
    // 4.
    for (int row = 0; row < nodes_->rowCount(); ++row) {
        const bool empty = cell(row, HostColumn).isEmpty() && cell(row, PortColumn).isEmpty() &&
                           cell(row, ScriptColumn).isEmpty() && cell(row, CommandsColumn).isEmpty();
        if (empty)
            continue;
        // Node 1 is the address above: the table's rows are nodes 2 and on.
        const QString number = QString::number(row + 2);
        if (cell(row, HostColumn).isEmpty())
            return Refusal{latin1(windowtexts::NodeHostRefused).arg(number), nodes_};
        // The refusal text takes both the node's number and the port exactly as typed.
        if (!tcpPortOf(cell(row, PortColumn)))
            return Refusal{latin1(windowtexts::NodePortRefused).arg(number, cell(row, PortColumn)),
                           nodes_};
    }
    return std::nullopt;
}

// The call is checked in both modes, and an empty call passes. Radio mode stops there; TCP/IP then
// needs an address, a port tcpPortOf accepts and usable node rows, checked in that order, so the
// first problem found is the one reported.
std::optional<PropertiesPage::Refusal> RadioPage::refusal() const
{
    const QString call = myCall_->text().trimmed();
    if (!call.isEmpty() && !callsign::isCall(call.toLatin1()))
        return Refusal{latin1(windowtexts::MyCallRefused).arg(call), myCall_};
    if (!tcpChosen())
        return std::nullopt;
    if (address_->text().trimmed().isEmpty())
        return Refusal{latin1(windowtexts::AddressRefused), address_};
    if (!tcpPortOf(tcpPort_->text()))
        return Refusal{latin1(windowtexts::TcpPortRefused).arg(tcpPort_->text()), tcpPort_};
    return nodeRefusal();
}

bool RadioPage::tcpChosen() const
{
    // Decided by the current entry's text rather than its index, because the TCP/IP entry's index
    // moves with the number of radio ports. With no entry chosen the text is empty, which counts
    // as radio mode.
    return ports_->currentText() == latin1(windowtexts::TcpIpWinsock);
}

void RadioPage::enableGroups(bool tcp)
{
    for (QWidget *w : std::as_const(radioGroup_))
        w->setEnabled(!tcp);
    // Add is in tcpGroup_, so this loop enables it in TCP/IP mode; the step below may grey it
    // again and must therefore come after the loop.
    for (QWidget *w : std::as_const(tcpGroup_))
        w->setEnabled(tcp);
    // The file keeps a fixed number of further nodes: a row beyond them could not be stored.
    if (addNode_)
        addNode_->setEnabled(tcp && nodes_->rowCount() < clusternodes::MaxFurtherNodes);
}

void RadioPage::store()
{
    // QUIRK: while connected the operator is told that the new calls wait, and they are stored all
    // the same (taken over by a later OK given while idle, or the next start); kept on purpose.
    if (!station_.connectionIdle())
        notifier_.message(windowtexts::CallsWhileConnected);
    // Without a chosen entry (a stored port the engine no longer reports) the page has nothing to
    // go by, and the transport and the port stay as they are.
    if (const int entry = ports_->currentIndex(); entry >= 0) {
        // The list index is the port number, since the radio entries come first in the engine's
        // order; with no ports reported (the placeholder entry), 0 is written.
        const int port = station_.portNames.isEmpty() ? 0 : entry;
        settings_.write(keys::Port, QByteArray::number(port));
    }
    // Each pair is a field and its key; storeText cuts the trimmed text to what the key's readers
    // keep.
    for (const auto &[field, key] : {std::pair{myCall_, &keys::MyCall},
                                     {clusterCall_, &keys::ClusterCall},
                                     {prefix_, &keys::Prefix},
                                     {tcpPort_, &keys::TcpPortText},
                                     {address_, &keys::TcpAdr}}) {
        // An empty field (the other mode's, never filled) leaves the key as it is.
        if (!field->text().trimmed().isEmpty())
            storeText(*key, field->text().trimmed());
    }
    // The node list is the TCP/IP group's: in radio mode it stays as the file has it.
    if (tcpChosen()) {
        // The start-up field supplies the first node's commands; writeFurther gets the table rows
        // as furtherNodes reads them.
        clusternodes::writeFirstCommands(
            settings_, clusternodes::splitCommands(startupCommands_->text().toLocal8Bit()));
        clusternodes::writeFurther(settings_, furtherNodes());
        // The failures key is written only when the box differs from what the settings give now.
        if (nodeFailures_->value() != clusternodes::failuresBeforeNext(settings_))
            settings_.write(keys::NodeFailures, QByteArray::number(nodeFailures_->value()));
    }
    // The transport is written last and, like the port, only when an entry is chosen: "1" for the
    // TCP/IP entry, "0" for any radio entry.
    if (ports_->currentIndex() >= 0)
        settings_.write(keys::TcpIp, tcpChosen() ? "1" : "0");
}
