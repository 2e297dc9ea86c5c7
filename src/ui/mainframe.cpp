/*
 * Builds the main window around the desk, which is created first so that its actions can be
 * placed. The constructor creates the frame's actions, then the menus and the toolbar that lay out
 * these and the desk's actions, then the status bar. setUp has the desk create its children, lists
 * them in the Window menu and may start the session. The toolbar's font lists report the
 * operator's choices to the desk's FontSelection, and the status bar shows the desk's status,
 * device and link signals. Closing the frame shuts the desk down before closed is emitted.
 */
#include "mainframe.h"

#include "aboutdialog.h"
#include "desk.h"
#include "fontselection.h"
#include "mdiarrange.h"
#include "windowtexts.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// A recessed status-bar field.
QLabel *recessed(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

} // namespace

MainFrame::MainFrame(Settings &settings, QWidget *parent) : MainFrame(settings, nullptr, parent) {}

MainFrame::MainFrame(Settings &settings, const Clock *clock, QWidget *parent)
    : QMainWindow(parent), desk_(new Desk(settings, clock, this))
{
    setWindowTitle(QString::fromLatin1(windowtexts::ProgramName));
    setWindowIcon(QIcon(QStringLiteral(":/frame.png")));
    setCentralWidget(desk_);
    // The frame's actions must exist before createMenus and createToolBar place them; the
    // toolbar's own toggle reads toolBar_ only when triggered, by which time it exists.
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    resize(1000, 720);
}

void MainFrame::setUp(Session session)
{
    // The children must exist here: listChildren reads the desk's sub-window list only once.
    desk_->setUpWindows();
    listChildren();
    // With Later, the caller must call startSession itself.
    if (session == Session::Now)
        desk_->startSession();
}

void MainFrame::startSession()
{
    desk_->startSession();
}

void MainFrame::listChildren()
{
    // The children live for the whole run; closing one only hides it, and its entry here is the
    // way back. The check mark says whether it is shown.
    windowMenu_->addSeparator();
    QList<QAction *> entries;
    int number = 1;
    for (QMdiSubWindow *child : desk_->subWindowList()) {
        // Entries are numbered from 1 with a mnemonic, so the first child reads "&1 " plus its
        // title, and 1 picks it while the menu is open.
        QAction *entry = windowMenu_->addAction(
            QStringLiteral("&%1 %2").arg(number++).arg(child->windowTitle()));
        entry->setCheckable(true);
        // The child itself is captured, so the entry keeps reaching the same window.
        connect(entry, &QAction::triggered, this, [this, child] { desk_->bringBack(child); });
        entries << entry;
    }
    // The check marks are refreshed each time the menu opens, pairing entries and children by
    // index; the loop stops at the shorter of the two lists.
    connect(windowMenu_, &QMenu::aboutToShow, this, [this, entries] {
        const QList<QMdiSubWindow *> children = desk_->subWindowList();
        for (qsizetype i = 0; i < entries.size() && i < children.size(); ++i)
            entries[i]->setChecked(children[i]->isVisible());
    });
}

QAction *MainFrame::makeAction(const char *text)
{
    auto *action = new QAction(QString::fromLatin1(text), this);
    // Affects menus only; a toolbar button still shows an icon if one is set.
    action->setIconVisibleInMenu(false);
    return action;
}

void MainFrame::createActions()
{
    actions_.exit = makeAction("E&xit");
    // Exit goes through close(), so closeEvent and the desk's shut-down run just as for the title
    // bar's close button.
    connect(actions_.exit, &QAction::triggered, this, &QWidget::close);
    // Checked while the bar is shown: a trigger flips the check mark first, and the bar follows.
    actions_.viewToolbar = makeAction("&Toolbar");
    actions_.viewStatusBar = makeAction("&Statusbar");
    for (QAction *toggle : {actions_.viewToolbar, actions_.viewStatusBar}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
    connect(actions_.viewToolbar, &QAction::triggered, this,
            [this](bool shown) { toolBar_->setVisible(shown); });
    connect(actions_.viewStatusBar, &QAction::triggered, this,
            [this](bool shown) { statusBar()->setVisible(shown); });
    actions_.cascade = makeAction("&Cascade");
    // The desk is passed as the QMdiArea the arrangement functions work on.
    connect(actions_.cascade, &QAction::triggered, this, [this] { mdiarrange::cascade(*desk_); });
    actions_.tileVertically = makeAction("&Tile Vertically");
    connect(actions_.tileVertically, &QAction::triggered, this,
            [this] { desk_->tile(Qt::Horizontal); });
    actions_.tileHorizontal = makeAction("&Tile Horizontal");
    connect(actions_.tileHorizontal, &QAction::triggered, this,
            [this] { desk_->tile(Qt::Vertical); });
    actions_.arrangeIcons = makeAction("Arrange &Icons");
    connect(actions_.arrangeIcons, &QAction::triggered, this,
            [this] { mdiarrange::arrangeIcons(*desk_); });
    actions_.about = makeAction("&About");
    connect(actions_.about, &QAction::triggered, this, &MainFrame::showAbout);
    // QUIRK: two items with nothing behind them, always greyed; kept so the menus read as their
    // operators know them.
    actions_.askUserList = makeAction("Ask &User List");
    actions_.whatsThis = makeAction("&What's This?");
    actions_.askUserList->setEnabled(false);
    actions_.whatsThis->setEnabled(false);
}

QMenu *MainFrame::addMenu(const char *title, std::initializer_list<QAction *> items)
{
    QMenu *pulldown = menuBar()->addMenu(QString::fromLatin1(title));
    for (QAction *item : items) {
        if (item)
            pulldown->addAction(item);
        else
            pulldown->addSeparator();
    }
    return pulldown;
}

void MainFrame::createMenus()
{
    const Desk::Actions &desk = desk_->actions();
    addMenu("&File", {desk.properties, nullptr, actions_.exit});
    addMenu("F&onts", {desk.fontsSelection});
    addMenu("&Actions",
            {desk.connectNow, desk.disconnectNow, nullptr, desk.beaconTx, nullptr, desk.askDxList,
             actions_.askUserList, desk.askWwv, nullptr, desk.sendAnnounce, desk.sendDxSpot,
             nullptr, desk.rotateAntenna, desk.setTrcvrFreq, desk.doINeedThis});
    addMenu("&View", {actions_.viewToolbar, actions_.viewStatusBar, nullptr, desk.viewFilterBar,
                      desk.speakOnlyShown});
    // Kept so that listChildren can later append the children's entries after the arrangement
    // items.
    windowMenu_ = addMenu("&Window", {actions_.cascade, actions_.tileVertically,
                                      actions_.tileHorizontal, actions_.arrangeIcons});
    addMenu("&Help", {desk.helpTopics, actions_.whatsThis, nullptr, actions_.about});
}

void MainFrame::createToolBar()
{
    toolBar_ = addToolBar(QString::fromLatin1(windowtexts::ProgramName));
    // QMainWindow's saving and restoring of its state identifies toolbars by this name.
    toolBar_->setObjectName(QStringLiteral("toolbar"));
    QFont gadgetFont = toolBar_->font();
    // The toolbar's children, the font lists among them, inherit this 10-point font.
    gadgetFont.setPointSize(10);
    toolBar_->setFont(gadgetFont);
    const Desk::Actions &desk = desk_->actions();
    // The two trailing separators leave a gap before the font lists, which addList appends after
    // them.
    for (QAction *button : std::initializer_list<QAction *>{
             desk.properties, nullptr, desk.connectNow, desk.disconnectNow, desk.beaconTx, nullptr,
             desk.askDxList, desk.sendAnnounce, desk.sendDxSpot, desk.askWwv, nullptr,
             desk.rotateAntenna, desk.setTrcvrFreq, nullptr, desk.showBandMap, nullptr, nullptr}) {
        if (button)
            toolBar_->addAction(button);
        else
            toolBar_->addSeparator();
    }
    // Only the operator's choice (activated) applies a font: the program filling or selecting
    // entries does not, so start-up never changes it.
    const auto addList = [this](int width, int listHeight) {
        auto *list = new QComboBox(toolBar_);
        list->setFixedWidth(width);
        // The list shows listHeight divided by one line's height, and at least one entry: a
        // 150-pixel list with 15-pixel lines shows 10 faces.
        list->setMaxVisibleItems(qMax(1, listHeight / list->fontMetrics().height()));
        connect(list, &QComboBox::activated, &desk_->fonts(), &FontSelection::applyComboChoice);
        toolBar_->addWidget(list);
        toolBar_->addSeparator();
        return list;
    };
    faceList_ = addList(180, 150);
    sizeList_ = addList(50, 200);
    // The FontSelection only keeps the lists here; filling them is done by fillFontControls.
    desk_->fonts().setLists(faceList_, sizeList_);
    // Keeps the check mark in step when the toolbar is shown or hidden by other means than the
    // View menu.
    connect(toolBar_, &QToolBar::visibilityChanged, actions_.viewToolbar, &QAction::setChecked);
}

void MainFrame::createStatusBar()
{
    indicator_ = recessed(this);
    status_ = recessed(this);
    status_->setText(QString::fromLatin1(windowtexts::BbsIdle));
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // At least about 30 average characters wide, whatever text it holds.
    status_->setMinimumWidth(status_->fontMetrics().averageCharWidth() * 30);
    device_ = recessed(this);
    device_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusBar()->addWidget(indicator_);
    statusBar()->addWidget(status_);
    // Stretch 1: the device field takes the width that remains.
    statusBar()->addWidget(device_, 1);
    statusBar()->setSizeGripEnabled(true);
    connect(desk_, &Desk::statusTextChanged, status_, &QLabel::setText);
    connect(desk_, &Desk::deviceStatusChanged, device_, &QLabel::setText);
    connect(desk_, &Desk::linkIndicatorChanged, this, &MainFrame::showLinkIndicator);
    // Starts as link down (image 1) until the desk reports otherwise.
    showLinkIndicator(1);
}

void MainFrame::showLinkIndicator(int image)
{
    // Only 0 means up; any other number shows the link-down picture.
    indicator_->setPixmap(
        QPixmap(image == 0 ? QStringLiteral(":/link-up.png") : QStringLiteral(":/link-down.png")));
    indicator_->setToolTip(image == 0 ? tr("Link up") : tr("Link down"));
    // The number is also kept as the label's "image" property, where it can be read back.
    indicator_->setProperty("image", image);
}

void MainFrame::showAbout()
{
    // Made once and reused, so a second About brings the same box to the front.
    if (!about_)
        about_ = new AboutDialog(this);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    // The close is never refused; the desk has shut down by the time receivers of closed run.
    desk_->shutDown();
    event->accept();
    emit closed();
}
