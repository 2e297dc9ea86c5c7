#pragma once
// The main frame: menu bar, toolbar and status bar around the desk (CLUSTDSKTP), its MDI client;
// runs exit, view, window and About itself and routes every other command id to the desk.
#include <QHash>
#include <QMainWindow>

class ABOUTDIAL;
class CLUSTDSKTP;
class QAction;
class QLabel;
class Settings;
class TComboBoxAsGadget;

class MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainFrame(Settings &settings, QWidget *parent = nullptr);

    // Creates the desk's window content (its set-up) and enables the items it has handlers for.
    void setUp();

    CLUSTDSKTP &desk() { return *desk_; }
    // The item or button with this command id (one action serves both).
    QAction *action(int id) const { return actions_.value(id); }
    QToolBar *toolBar() const { return toolBar_; }
    TComboBoxAsGadget *faceList() const { return faceList_; }
    TComboBoxAsGadget *sizeList() const { return sizeList_; }
    QLabel *linkIndicator() const { return indicator_; }
    QLabel *statusField() const { return status_; }

signals:
    // The frame closed and the desk has shut down: the program may end.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void showLinkIndicator(int image);
    QAction *makeAction(int id, const char *text);
    void onCommand(int id);
    void showAbout();
    void updateCommandStates();

    CLUSTDSKTP *desk_;
    QHash<int, QAction *> actions_;
    QToolBar *toolBar_ = nullptr;
    TComboBoxAsGadget *faceList_ = nullptr;
    TComboBoxAsGadget *sizeList_ = nullptr;
    QLabel *indicator_ = nullptr;
    QLabel *status_ = nullptr;
    ABOUTDIAL *about_ = nullptr;
};
