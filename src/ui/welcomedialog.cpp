/*
 * Asks a first-time user for the station call, an optional locator and how to reach the cluster: a
 * node from the shipped public list (or one typed as host:port), the user's own node by host and
 * port, or radio. Editing a way's fields checks that way's button, and showAbout keeps the label
 * under the list in step with its text. On OK, accept has refusal check the fields in order; the
 * first failure is shown and its field takes the focus, otherwise the choices are written to the
 * settings and the dialog closes. wanted decides whether to show it at all.
 */
#include "welcomedialog.h"

#include "callsign.h"
#include "fieldvalidator.h"
#include "locator.h"
#include "settings.h"
#include "windowtexts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

QString nodeText(const PublicNode &node)
{
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(node.host)).arg(node.port);
}

} // namespace

WelcomeDialog::WelcomeDialog(Settings &settings, QWidget *parent)
    : QDialog(parent), settings_(settings), nodes_(publicnodes::shipped()),
      call_(new QLineEdit(this)), locator_(new QLineEdit(this)),
      publicNode_(new QRadioButton(latin1(windowtexts::WelcomePublicNode), this)),
      nodeList_(new QComboBox(this)), about_(new QLabel(this)),
      ownNode_(new QRadioButton(latin1(windowtexts::WelcomeOwnNode), this)),
      ownHost_(new QLineEdit(this)), ownPort_(new QLineEdit(this)),
      radio_(new QRadioButton(latin1(windowtexts::WelcomeRadio), this))
{
    setWindowTitle(latin1(windowtexts::WelcomeTitle));
    call_->setObjectName(QStringLiteral("call"));
    locator_->setObjectName(QStringLiteral("locator"));
    publicNode_->setObjectName(QStringLiteral("publicNode"));
    nodeList_->setObjectName(QStringLiteral("nodeList"));
    ownNode_->setObjectName(QStringLiteral("ownNode"));
    ownHost_->setObjectName(QStringLiteral("ownHost"));
    ownPort_->setObjectName(QStringLiteral("ownPort"));
    radio_->setObjectName(QStringLiteral("radio"));
    about_->setObjectName(QStringLiteral("nodeAbout"));
    // Each text field is held to one character under its settings key's buffer size; the port
    // field takes at most five characters from the digit set.
    call_->setValidator(new FieldValidator(call_, true, keys::MyCall.bufferSize - 1));
    locator_->setValidator(new FieldValidator(locator_, false, keys::Locator.bufferSize - 1));
    ownHost_->setValidator(new FieldValidator(ownHost_, false, keys::TcpAdr.bufferSize - 1));
    ownPort_->setValidator(new FieldValidator(ownPort_, false, 5, latin1(FieldValidator::Digits)));
    // A hint that cannot be taken for a value: a grey "127.0.0.1" read as filled in, and OK then
    // said the host was empty. The port most nodes listen on is a real value to keep or change.
    ownHost_->setPlaceholderText(QStringLiteral("host name or IP address"));
    ownPort_->setText(QStringLiteral("7300"));

    auto *intro = new QLabel(latin1(windowtexts::WelcomeNote), this);
    intro->setWordWrap(true);
    auto *station = new QFormLayout;
    station->addRow(latin1(windowtexts::WelcomeCallLabel), call_);
    station->addRow(latin1(windowtexts::WelcomeLocatorLabel), locator_);

    // The list is editable: a node that is not in it is typed as host:port.
    nodeList_->setEditable(true);
    // Typed text is never added as an entry, so list indices keep matching nodes_, which showAbout
    // relies on.
    nodeList_->setInsertPolicy(QComboBox::NoInsert);
    for (const PublicNode &node : std::as_const(nodes_))
        nodeList_->addItem(nodeText(node));
    about_->setWordWrap(true);
    connect(nodeList_, &QComboBox::currentTextChanged, this, &WelcomeDialog::showAbout);
    // Working on a way's fields chooses it.
    connect(nodeList_, &QComboBox::activated, publicNode_,
            [this] { publicNode_->setChecked(true); });
    connect(nodeList_->lineEdit(), &QLineEdit::textEdited, publicNode_,
            [this] { publicNode_->setChecked(true); });
    for (QLineEdit *field : {ownHost_, ownPort_})
        connect(field, &QLineEdit::textEdited, ownNode_, [this] { ownNode_->setChecked(true); });

    auto *ways = new QButtonGroup(this);
    for (QRadioButton *way : {publicNode_, ownNode_, radio_})
        ways->addButton(way);
    (nodes_.isEmpty() ? ownNode_ : publicNode_)->setChecked(true);

    auto *reach = new QGroupBox(latin1(windowtexts::WelcomeReachGroup), this);
    auto *grid = new QGridLayout(reach);
    grid->addWidget(publicNode_, 0, 0);
    grid->addWidget(nodeList_, 0, 1, 1, 3);
    grid->addWidget(about_, 1, 1, 1, 3);
    grid->addWidget(ownNode_, 2, 0);
    grid->addWidget(ownHost_, 2, 1, 1, 2);
    grid->addWidget(new QLabel(latin1(windowtexts::TcpPortLabel), reach), 2, 3, Qt::AlignRight);
    grid->addWidget(ownPort_, 2, 4);
    grid->addWidget(radio_, 3, 0, 1, 5);
    grid->setColumnStretch(1, 1);
    // Wide enough for six digits plus 16 pixels of frame and margin.
    ownPort_->setMaximumWidth(ownPort_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) +
                              16);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &WelcomeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WelcomeDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(station);
    layout->addWidget(reach);
    layout->addWidget(buttons);
    // Called once here so the label fits the first entry before any text change fires the signal.
    showAbout();
    call_->setFocus();
}

// Only a settings file without the TcpIp key wants the dialog; accept always writes that key, so
// one OK is enough for later runs.
bool WelcomeDialog::wanted(const Settings &settings)
{
    return !settings.holds(keys::TcpIp.section, keys::TcpIp.name);
}

void WelcomeDialog::showAbout()
{
    // Only text that matches an entry exactly gets that node's description; anything else typed
    // gets the note for typed nodes.
    const int entry = nodeList_->findText(nodeList_->currentText());
    about_->setText(entry >= 0 && entry < nodes_.size()
                        ? QString::fromLatin1(nodes_.at(entry).about)
                        : latin1(windowtexts::WelcomeTypedNode));
}

// Checks call, then locator, then the chosen way, and returns the first failure with the field to
// focus. target is filled only for a valid TCP way; for radio it is left as it came.
std::optional<WelcomeDialog::Refusal> WelcomeDialog::refusal(Target &target) const
{
    const QString call = call_->text().trimmed();
    if (!callsign::isCall(call.toLatin1()))
        return Refusal{latin1(windowtexts::WelcomeCallRefused).arg(call), call_};
    const QString place = locator_->text().trimmed();
    if (!place.isEmpty() && !locator::centre(place.toLatin1()))
        return Refusal{latin1(windowtexts::WelcomeLocatorRefused).arg(place), locator_};
    if (radio_->isChecked())
        return std::nullopt;
    if (publicNode_->isChecked()) {
        // host:port, or host and port apart
        QString text = nodeList_->currentText().trimmed();
        // Host and port given apart become host:port, so "dx 7300" gives a colon at 2, port from
        // "7300" and host "dx". Text with no colon, or one at the very start, has no port and is
        // refused.
        text.replace(u' ', u':');
        const qsizetype colon = text.lastIndexOf(u':');
        const std::optional<int> port =
            colon > 0 ? tcpPortOf(text.mid(colon + 1)) : std::optional<int>();
        if (!port)
            return Refusal{latin1(windowtexts::WelcomeNodeRefused).arg(nodeList_->currentText()),
                           nodeList_};
        target = {text.left(colon).trimmed().toLatin1(), *port};
        return std::nullopt;
    }
    const QString host = ownHost_->text().trimmed();
    if (host.isEmpty())
        return Refusal{latin1(windowtexts::WelcomeHostRefused), ownHost_};
    const std::optional<int> port = tcpPortOf(ownPort_->text());
    if (!port)
        return Refusal{latin1(windowtexts::WelcomePortRefused).arg(ownPort_->text()), ownPort_};
    target = {host.toLocal8Bit(), *port};
    return std::nullopt;
}

void WelcomeDialog::accept()
{
    Target target;
    if (const std::optional<Refusal> refused = refusal(target)) {
        QMessageBox::warning(this, windowTitle(), refused->text);
        refused->field->setFocus();
        return;
    }
    // For radio only TcpIp "0" is written; any stored address and port stay as they were.
    const bool tcp = !radio_->isChecked();
    settings_.write(keys::TcpIp, tcp ? "1" : "0");
    if (tcp) {
        // The host is cut to fit the TcpAdr key's buffer.
        settings_.write(keys::TcpAdr, cutToBuffer(target.host, keys::TcpAdr.bufferSize));
        settings_.write(keys::TcpPort, QByteArray::number(target.port));
    }
    settings_.write(keys::MyCall, call_->text().trimmed().toLatin1());
    // An empty locator writes nothing, so a value already in the settings is kept; a given one is
    // stored in capitals.
    if (const QString place = locator_->text().trimmed(); !place.isEmpty())
        settings_.write(keys::Locator, place.toUpper().toLatin1());
    // The dialog closes as accepted only after every value is written.
    QDialog::accept();
}
