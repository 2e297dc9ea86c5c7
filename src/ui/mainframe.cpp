#include "mainframe.h"

#include "clustdsktp.h"
#include "texts.h"

#include <QFontMetrics>
#include <QLabel>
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
    resize(800, 600);
    desk_->setUp();
}
