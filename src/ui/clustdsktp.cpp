#include "clustdsktp.h"

#include "refusinglink.h"
#include "settings.h"
#include "systemclock.h"
#include "texts.h"

CLUSTDSKTP::CLUSTDSKTP(Settings &settings, QWidget *parent)
    : QMdiArea(parent), settings_(settings), clock_(std::make_unique<SystemClock>())
{
    ConnectionController::Ports ports;
    ports.clock = clock_.get();
    ports.statusBar = this;
    ports.settings = &settings_;
    controller_ = std::make_unique<ConnectionController>(ports);
    tick_.setInterval(conn::TickMilliseconds);
    connect(&tick_, &QTimer::timeout, this, [this] { controller_->tick(); });
}

CLUSTDSKTP::~CLUSTDSKTP()
{
    tick_.stop();
}

void CLUSTDSKTP::setUp()
{
    controller_->setStatusText(texts::ClusterIdle);
    setLinkIndicator(1);
    const bool tcpMode = settings_.read(keys::TcpIp) != 0;
    controller_->setUp(tcpMode);
    // Neither link exists yet in this build: connect requests fail at once and are retried.
    link_ = std::make_unique<RefusingLink>(*controller_);
    controller_->setLink(link_.get());
    tick_.start();
}

void CLUSTDSKTP::setStatusText(const QByteArray &text)
{
    emit statusTextChanged(QString::fromLatin1(text));
}

void CLUSTDSKTP::setLinkIndicator(int image)
{
    emit linkIndicatorChanged(image);
}
