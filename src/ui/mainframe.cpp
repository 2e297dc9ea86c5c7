#include "mainframe.h"

#include "clustdsktp.h"
#include "texts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

MainFrame::MainFrame(Settings &settings, QWidget *parent)
    : QMainWindow(parent), desk_(new CLUSTDSKTP(settings, this)), indicator_(new QLabel(this)),
      status_(new QLabel(QString::fromLatin1(texts::BbsIdle), this))
{
    setWindowTitle(QString::fromLatin1(texts::ProgramName));
    setCentralWidget(desk_);
    indicator_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_->setMinimumWidth(status_->fontMetrics().averageCharWidth() * 30);
    statusBar()->addWidget(indicator_);
    statusBar()->addWidget(status_);
    connect(desk_, &CLUSTDSKTP::statusTextChanged, status_, &QLabel::setText);
    connect(desk_, &CLUSTDSKTP::linkIndicatorChanged, this, [this](int image) {
        indicator_->setText(image == 0 ? tr("Link up") : tr("Link down"));
    });
    createActions();
    resize(800, 600);
    desk_->setUp();
}

// A plain menu of the desk's commands, so they can be used until the frame has its own.
void MainFrame::createActions()
{
    QMenu *actions = menuBar()->addMenu(tr("&Actions"));
    actions->addAction(tr("&Connect Cluster Now"), desk_, &CLUSTDSKTP::connectNow);
    actions->addAction(tr("Dis&connect Cluster Now"), desk_, &CLUSTDSKTP::disconnectNow);
    actions->addSeparator();
    actions->addAction(tr("Ask &Dx List"), desk_, &CLUSTDSKTP::askDxList);
    actions->addAction(tr("Ask &WWV"), desk_, &CLUSTDSKTP::askWwv);
    actions->addAction(tr("Send &Announce"), desk_, &CLUSTDSKTP::sendAnnounce);
    actions->addAction(tr("&Send Dx Spot"), desk_, &CLUSTDSKTP::sendDxSpot);
    actions->addAction(tr("&Beacon TX"), desk_, &CLUSTDSKTP::beaconTx);
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&Help Topics"), QKeySequence::HelpContents, desk_, &CLUSTDSKTP::helpTopics);
}
