#pragma once
// The main frame: menu bar, toolbar and status bar around the desk, its MDI client. It lays out the
// desk's command actions and carries out its own: exit, the view toggles, the window arrangements
// and the About box.
#include <QMainWindow>

#include <initializer_list>

class AboutDialog;
class Clock;
class Desk;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class Settings;

class MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainFrame(Settings &settings, QWidget *parent = nullptr);
    // With a clock of the caller's for the session (tests move it by hand).
    MainFrame(Settings &settings, const Clock *clock, QWidget *parent = nullptr);

    // Creates the desk's window content (its set-up) and lists the children in the Window menu.
    // Later: the session waits for startSession() (the first start asks the operator first).
    enum class Session { Now, Later };
    void setUp(Session session = Session::Now);
    void startSession();

    // The frame's own items, each connected to what it does; the desk's are desk().actions().
    struct Actions {
        QAction *exit;
        QAction *viewToolbar;
        QAction *viewStatusBar;
        QAction *cascade;
        QAction *tileVertically;
        QAction *tileHorizontal;
        QAction *arrangeIcons;
        QAction *about;
        // Shown greyed: no command stands behind them.
        QAction *askUserList;
        QAction *whatsThis;
    };
    const Actions &actions() const { return actions_; }

    Desk &desk() { return *desk_; }
    QToolBar *toolBar() const { return toolBar_; }
    // The toolbar's font lists: the operator's choice applies a face or a size for this run.
    QComboBox *faceList() const { return faceList_; }
    QComboBox *sizeList() const { return sizeList_; }
    QLabel *linkIndicator() const { return indicator_; }
    QLabel *statusField() const { return status_; }
    // The rig's and rotator's last outcome, after the status text.
    QLabel *deviceField() const { return device_; }

signals:
    // The frame closed and the desk has shut down: the program may end.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createActions();
    QAction *makeAction(const char *text);
    // A pull-down menu of the actions in order, nullptr standing for a separator.
    QMenu *addMenu(const char *title, std::initializer_list<QAction *> items);
    void createMenus();
    void createToolBar();
    void createStatusBar();
    // The Window menu's entries for the children.
    void listChildren();
    void showLinkIndicator(int image);
    void showAbout();

    Desk *desk_;
    Actions actions_{};
    QMenu *windowMenu_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    QComboBox *faceList_ = nullptr;
    QComboBox *sizeList_ = nullptr;
    QLabel *indicator_ = nullptr;
    QLabel *status_ = nullptr;
    QLabel *device_ = nullptr;
    AboutDialog *about_ = nullptr;
};
