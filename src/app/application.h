#pragma once
// The application object: builds the settings path, shows the splash, creates the frame with the
// desk, restores the layout, runs the message loop and closes everything in order at the end.
// Owns the main frame for the whole run; started by main().
#include <QObject>
#include <QPointer>

#include <memory>

class IniFile;
class MainFrame;
class SignalCloser;
class Splash;

class Application : public QObject
{
    Q_OBJECT
public:
    Application();
    ~Application() override;

    // Instance initialisation, the message loop and instance termination; returns the exit status.
    int run();
    // Instance initialisation alone: splash, frame with the desk, font lists, placement.
    void start();

    MainFrame *frame() const { return frame_.get(); }

private:
    void createMainWindow();
    void finish();

    std::unique_ptr<IniFile> settings_;
    std::unique_ptr<MainFrame> frame_;
    SignalCloser *signals_ = nullptr;
    QPointer<Splash> splash_;
};
