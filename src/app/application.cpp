#include "application.h"

#include "desk.h"
#include "fontselection.h"
#include "inifile.h"
#include "mainframe.h"
#include "session.h"
#include "settingspath.h"
#include "signalcloser.h"
#include "splash.h"
#include "welcomedialog.h"
#include "windowplacement.h"
#include "windowtexts.h"

#include <QApplication>

Application::Application(const Clock *clock) : clock_(clock)
{
    // Qt's network layer needs no start-up call, so sockets are ready without a step here.
    buildSettingsPath();
    settings_ = std::make_unique<IniFile>(settingsPath());
}

Application::~Application()
{
    finish();
}

int Application::run()
{
    start();
    const int status = QApplication::exec();
    finish();
    return status;
}

void Application::start()
{
    createMainWindow();
    // The session's set-up starts the conversation with the packet engine, which goes on from the
    // message loop: start-up goes on whether it succeeds or not. On the first start nothing is
    // connected before the operator said how.
    const bool firstStart = WelcomeDialog::wanted(*settings_);
    frame_->setUp(firstStart ? MainFrame::Session::Later : MainFrame::Session::Now);
    placement::showWith(*frame_, settings_->read(keys::CmdShow));
    // Without a window manager "stay on top" is not honoured, so the splash is raised by hand.
    if (splash_)
        splash_->raise();
    if (settings_->read(keys::FontEnable) == 1)
        frame_->desk().fonts().fillFontControls();
    frame_->desk().restorePlacement();
    if (firstStart)
        welcome();
}

void Application::welcome()
{
    // The splash stays on top of every window: it would hide the question.
    if (splash_)
        splash_->close();
    auto *dialog = new WelcomeDialog(*settings_, frame_.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    MainFrame *frame = frame_.get();
    connect(dialog, &QDialog::finished, frame, [frame](int result) {
        frame->startSession();
        // The operator just said where to connect: the first attempt need not wait 30 seconds.
        if (result == QDialog::Accepted)
            frame->desk().session().controller().connectNow();
    });
    dialog->open();
}

void Application::createMainWindow()
{
    splash_ = new Splash(QString::fromLatin1(windowtexts::SplashPicture),
                         QString::fromLatin1(windowtexts::SplashSound));
    splash_->show();
    splash_->repaint();

    frame_ = std::make_unique<MainFrame>(*settings_, clock_);
    // The frame's close runs the desk's orderly shut-down; the program ends after it even while
    // the splash or the About box is still open. Queued, so the quit reaches a running loop.
    connect(frame_.get(), &MainFrame::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    signals_ = new SignalCloser(this);
    connect(signals_, &SignalCloser::closeRequested, frame_.get(), &QWidget::close);
}

void Application::finish()
{
    // The frame's desk ends the session, and with it the conversation with the packet engine.
    delete splash_;
    frame_.reset();
}
