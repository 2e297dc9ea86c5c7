#pragma once
// The main frame: hosts the desk as its central widget and shows the link indicator and the
// status text in its status bar.
#include <QMainWindow>

class CLUSTDSKTP;
class QLabel;
class Settings;

class MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainFrame(Settings &settings, QWidget *parent = nullptr);

    CLUSTDSKTP &desk() { return *desk_; }

private:
    void createActions();

    CLUSTDSKTP *desk_;
    QLabel *indicator_;
    QLabel *status_;
};
