#pragma once
// Turns SIGTERM and SIGINT into a Qt signal on the GUI thread (self-pipe), so the application
// object closes the frame the same orderly way as Exit. The handler itself only writes one byte.
// One per process: signal handlers are process-wide.
#include <QObject>

class QSocketNotifier;

class SignalCloser : public QObject
{
    Q_OBJECT
public:
    explicit SignalCloser(QObject *parent = nullptr);
    ~SignalCloser() override;

signals:
    void closeRequested();

private:
    static void onSignal(int number);
    void drain();

    QSocketNotifier *notifier_ = nullptr;
};
