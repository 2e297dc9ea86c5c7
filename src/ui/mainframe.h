#pragma once
// The main frame: menu bar, toolbar and status bar around the desk, its MDI client;
// runs exit, view, window and About itself and routes every other command id to the desk.
#include <QHash>
#include <QMainWindow>

class AboutDialog;
class Desk;
class QAction;
class QLabel;
class QMenu;
class Settings;
class ToolbarComboBox;

class MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainFrame(Settings &settings, QWidget *parent = nullptr);

    // Creates the desk's window content (its set-up) and enables the items it has handlers for.
    void setUp();

    Desk &desk() { return *desk_; }
    // The item or button with this command id (one action serves both).
    QAction *action(int id) const { return actions_.value(id); }
    QToolBar *toolBar() const { return toolBar_; }
    ToolbarComboBox *faceList() const { return faceList_; }
    ToolbarComboBox *sizeList() const { return sizeList_; }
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
    void createMenus();
    void createToolBar();
    void createStatusBar();
    // The Window menu's entries for the children.
    void listChildren();
    void showLinkIndicator(int image);
    QAction *makeAction(int id, const char *text);
    void onCommand(int id);
    void showAbout();
    void updateCommandStates();

    Desk *desk_;
    QHash<int, QAction *> actions_;
    QMenu *windowMenu_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    ToolbarComboBox *faceList_ = nullptr;
    ToolbarComboBox *sizeList_ = nullptr;
    QLabel *indicator_ = nullptr;
    QLabel *status_ = nullptr;
    QLabel *device_ = nullptr;
    AboutDialog *about_ = nullptr;
};
