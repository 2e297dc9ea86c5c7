#include "radiopage.h"

#include "fieldvalidator.h"
#include "ports.h"
#include "settings.h"
#include "windowtexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

RadioPage::RadioPage(Settings &settings, Station station, Notifier &notifier, QWidget *parent)
    : PropertiesPage(settings, parent), station_(std::move(station)), notifier_(notifier),
      ports_(new QComboBox(this)), myCall_(new QLineEdit(this)), clusterCall_(new QLineEdit(this)),
      prefix_(new QLineEdit(this)), address_(new QLineEdit(this)), tcpPort_(new QLineEdit(this))
{
    ports_->setObjectName(QStringLiteral("ports"));
    myCall_->setObjectName(QStringLiteral("myCall"));
    clusterCall_->setObjectName(QStringLiteral("clusterCall"));
    prefix_->setObjectName(QStringLiteral("prefix"));
    address_->setObjectName(QStringLiteral("clusterAddress"));
    tcpPort_->setObjectName(QStringLiteral("tcpPort"));
    limitTo(myCall_, keys::MyCall, true);
    limitTo(clusterCall_, keys::ClusterCall, true);
    limitTo(prefix_, keys::Prefix, true);
    limitTo(address_, keys::TcpAdr);
    tcpPort_->setValidator(
        new FieldValidator(tcpPort_, false, MaxTcpPortDigits, latin1(FieldValidator::Digits)));
    connect(ports_, &QComboBox::currentIndexChanged, this, [this] { enableGroups(tcpChosen()); });

    auto *portGroup = new QGroupBox(latin1(windowtexts::RadioPortGroup), this);
    auto *portLayout = new QVBoxLayout(portGroup);
    portLayout->addWidget(new QLabel(latin1(windowtexts::RadioPortNote), portGroup));
    portLayout->addWidget(ports_);

    auto *callsGroup = new QGroupBox(latin1(windowtexts::RadioCallsGroup), this);
    auto *callsForm = new QFormLayout;
    const auto addRow = [](QFormLayout *form, const char *text, QLineEdit *field,
                           QList<QWidget *> &group) {
        QLabel *label = labelFor(text, field);
        form->addRow(label, field);
        group << label << field;
    };
    addRow(callsForm, windowtexts::MyCallLabel, myCall_, radioGroup_);
    addRow(callsForm, windowtexts::ClusterCallLabel, clusterCall_, radioGroup_);
    addRow(callsForm, windowtexts::PrefixLabel, prefix_, radioGroup_);
    auto *farNote = new QLabel(latin1(windowtexts::FarClusterNote), callsGroup);
    farNote->setWordWrap(true);
    auto *callsLayout = new QVBoxLayout(callsGroup);
    callsLayout->addLayout(callsForm);
    callsLayout->addWidget(farNote);

    auto *tcpGroup = new QGroupBox(latin1(windowtexts::TcpIpWinsock), this);
    auto *tcpForm = new QFormLayout(tcpGroup);
    addRow(tcpForm, windowtexts::ClusterAddressLabel, address_, tcpGroup_);
    addRow(tcpForm, windowtexts::TcpPortLabel, tcpPort_, tcpGroup_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(portGroup);
    layout->addWidget(callsGroup);
    layout->addWidget(tcpGroup);
    layout->addStretch();
}

QString RadioPage::title() const
{
    return latin1(windowtexts::RadioPageTitle);
}

void RadioPage::setUpPage()
{
    const QByteArrayList &names = station_.portNames;
    QSignalBlocker quiet(ports_);
    if (names.isEmpty())
        ports_->addItem(latin1(windowtexts::NoServerConnectionEntry));
    for (const QByteArray &name : names)
        ports_->addItem(QString::fromLocal8Bit(name));
    ports_->addItem(latin1(windowtexts::TcpIpWinsock));

    const bool tcp = settings_.read(keys::TcpIp) != 0;
    // In TCP/IP mode the TCP/IP entry is the one in use, whatever the radio port: showing a radio
    // port there would switch the program to radio mode on OK.
    const int radioEntries = ports_->count() - 1;
    const int port = station_.port;
    if (tcp)
        ports_->setCurrentIndex(radioEntries);
    else
        ports_->setCurrentIndex(port >= 0 && port < radioEntries ? port : -1);

    if (tcp) {
        showValue(tcpPort_, keys::TcpPortText);
        showValue(address_, keys::TcpAdr);
    } else {
        showValue(myCall_, keys::MyCall);
        showValue(clusterCall_, keys::ClusterCall);
        showValue(prefix_, keys::Prefix);
    }
    enableGroups(tcp);
}

bool RadioPage::tcpChosen() const
{
    return ports_->currentText() == latin1(windowtexts::TcpIpWinsock);
}

void RadioPage::enableGroups(bool tcp)
{
    for (QWidget *w : std::as_const(radioGroup_))
        w->setEnabled(!tcp);
    for (QWidget *w : std::as_const(tcpGroup_))
        w->setEnabled(tcp);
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
        const int port = station_.portNames.isEmpty() ? 0 : entry;
        settings_.write(keys::Port, QByteArray::number(port));
    }
    for (const auto &[field, key] : {std::pair{myCall_, &keys::MyCall},
                                     {clusterCall_, &keys::ClusterCall},
                                     {prefix_, &keys::Prefix},
                                     {tcpPort_, &keys::TcpPortText},
                                     {address_, &keys::TcpAdr}}) {
        // An empty field (the other mode's, never filled) leaves the key as it is.
        if (!field->text().isEmpty())
            storeText(*key, field->text());
    }
    if (ports_->currentIndex() >= 0)
        settings_.write(keys::TcpIp, tcpChosen() ? "1" : "0");
}
