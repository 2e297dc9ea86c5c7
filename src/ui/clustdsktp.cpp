#include "clustdsktp.h"

#include "refusinglink.h"
#include "settings.h"
#include "soundeffectspeaker.h"
#include "spotdecoder.h"
#include "spotreannouncer.h"
#include "systemclock.h"
#include "tdxlist.h"
#include "texts.h"

#include <QMdiSubWindow>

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
    // The controller may still hold the decoder as its spot sink.
    controller_->setSpotSink(nullptr);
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
    createDxList();
    setUpSpots();
    tick_.start();
}

void CLUSTDSKTP::createDxList()
{
    dxList_ = new TDXLIST;
    QMdiSubWindow *child = addSubWindow(dxList_);
    child->setWindowTitle(QString::fromLatin1(texts::DxListTitle));
    // The list lives for the whole run (the decoder feeds it): closing the child only hides it.
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    child->resize(680, 300);
    child->show();
}

void CLUSTDSKTP::setUpSpots()
{
    speaker_ = std::make_unique<SoundEffectSpeaker>();
    // The packet-engine link is not built yet; with no radio port nothing would reach it anyway.
    reannouncer_ = std::make_unique<SpotReannouncer>(nullptr);
    reannouncer_->setMyCall(settings_.read(keys::MyCall));
    SpotDecoder::Ports ports;
    ports.clock = clock_.get();
    ports.settings = &settings_;
    ports.list = dxList_;
    ports.speaker = speaker_.get();
    ports.announcer = reannouncer_.get();
    ports.radioPorts = this;
    spotDecoder_ = std::make_unique<SpotDecoder>(ports);
    spotDecoder_->setUp();
    controller_->setSpotSink(spotDecoder_.get());
}

void CLUSTDSKTP::setStatusText(const QByteArray &text)
{
    emit statusTextChanged(QString::fromLatin1(text));
}

void CLUSTDSKTP::setLinkIndicator(int image)
{
    emit linkIndicatorChanged(image);
}
