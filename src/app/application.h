#pragma once
// The application object: owns the main frame for the whole run; made by main() once the working
// folder is settled. Start-up, in this order: the settings path; the splash; the frame with the
// desk; the desk's set-up (the terminal font, the terminal and DX list windows, then the Session:
// the link of the chosen mode, the packet engine's set-up, which goes on from the message loop, the
// spot pipeline, the connect script, beacon and keep-alive, and the 3-second tick); the frame
// shown; the toolbar's font lists; the saved placement. Then the message loop. The frame's close
// (Exit, its close box, SIGTERM or SIGINT) saves the placement first, then stops the tick and the
// links. On the first start (the settings file does not say how to reach the cluster) the Session
// waits for the welcome dialog over the shown frame, and starts as with the file it wrote.
#include <QObject>
#include <QPointer>

#include <memory>

class Clock;
class IniFile;
class MainFrame;
class SignalCloser;
class Splash;

class Application : public QObject
{
    Q_OBJECT
public:
    // Without a clock the session reads the system clock.
    explicit Application(const Clock *clock = nullptr);
    ~Application() override;

    // Instance initialisation, the message loop and instance termination; returns the exit status.
    int run();
    // Start-up alone, as above, without the message loop.
    void start();

    MainFrame *frame() const { return frame_.get(); }

private:
    void createMainWindow();
    // The first start's question; the session starts when it is answered.
    void welcome();
    void finish();

    const Clock *clock_;
    std::unique_ptr<IniFile> settings_;
    std::unique_ptr<MainFrame> frame_;
    SignalCloser *signals_ = nullptr;
    QPointer<Splash> splash_;
};
