#include "mainframe.h"

#include "aboutdialog.h"
#include "commands.h"
#include "desk.h"
#include "fontselection.h"
#include "mdiarrange.h"
#include "toolbarcombobox.h"
#include "windowtexts.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <initializer_list>

namespace {

struct Item {
    const char *text; // nullptr: a separator
    int id;
};

struct Menu {
    const char *title;
    std::initializer_list<Item> items;
};

constexpr Item Separator{nullptr, 0};

// The menu that also lists the children.
constexpr char WindowMenu[] = "&Window";

const Menu Menus[] = {
    {"&File", {{"&Properties", cmd::Properties}, Separator, {"E&xit", cmd::Exit}}},
    {"F&onts", {{"&Fonts Selection", cmd::FontsSelection}}},
    {"&Actions",
     {{"&Connect Cluster Now", cmd::ConnectNow},
      {"Dis&connect Cluster Now", cmd::DisconnectNow},
      Separator,
      {"&Beacon TX", cmd::BeaconTx},
      Separator,
      {"Ask &Dx List", cmd::AskDxList},
      {"Ask &User List", cmd::AskUserList},
      {"Ask &WWV", cmd::AskWwv},
      Separator,
      {"Send &Announce", cmd::SendAnnounce},
      {"&Send Dx Spot", cmd::SendDxSpot},
      Separator,
      {"&Rotate Antena to This", cmd::RotateAntenna},
      {"Set TRCVR &Freq to This", cmd::SetTrcvrFreq},
      {"Do &I Need This?", cmd::DoINeedThis}}},
    {"&View", {{"&Toolbar", cmd::ViewToolbar}, {"&Statusbar", cmd::ViewStatusBar}}},
    {WindowMenu,
     {{"&Cascade", cmd::Cascade},
      {"&Tile Vertically", cmd::TileVertically},
      {"&Tile Horizontal", cmd::TileHorizontal},
      {"Arrange &Icons", cmd::ArrangeIcons}}},
    {"&Help",
     {{"&Help Topics", cmd::HelpTopics},
      {"&What's This?", cmd::WhatsThis},
      Separator,
      {"&About", cmd::About}}},
};

// Buttons by command id, 0 a separator; the two font lists follow.
constexpr int ToolButtons[] = {cmd::Properties,
                               0,
                               cmd::ConnectNow,
                               cmd::DisconnectNow,
                               cmd::BeaconTx,
                               0,
                               cmd::AskDxList,
                               cmd::SendAnnounce,
                               cmd::SendDxSpot,
                               cmd::AskWwv,
                               0,
                               cmd::RotateAntenna,
                               cmd::SetTrcvrFreq,
                               0,
                               0};

// Commands the frame carries out itself; every other command goes to the desk.
bool isFrameCommand(int id)
{
    switch (id) {
    case cmd::Exit:
    case cmd::ViewToolbar:
    case cmd::ViewStatusBar:
    case cmd::Cascade:
    case cmd::TileVertically:
    case cmd::TileHorizontal:
    case cmd::ArrangeIcons:
    case cmd::About:
        return true;
    default:
        return false;
    }
}

// A recessed status-bar field.
QLabel *recessed(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

} // namespace

MainFrame::MainFrame(Settings &settings, QWidget *parent)
    : QMainWindow(parent), desk_(new Desk(settings, this))
{
    setWindowTitle(QString::fromLatin1(windowtexts::ProgramName));
    setWindowIcon(QIcon(QStringLiteral(":/frame.png")));
    setCentralWidget(desk_);
    createMenus();
    createToolBar();
    createStatusBar();
    resize(1000, 720);
}

void MainFrame::setUp()
{
    desk_->setUp();
    updateCommandStates();
    connect(desk_, &Desk::commandStatesChanged, this, &MainFrame::updateCommandStates);
    listChildren();
}

void MainFrame::listChildren()
{
    // The children live for the whole run; closing one only hides it, and its entry here is the
    // way back. The check mark says whether it is shown.
    windowMenu_->addSeparator();
    QList<QAction *> entries;
    int number = 1;
    for (QMdiSubWindow *child : desk_->subWindowList()) {
        QAction *entry = windowMenu_->addAction(
            QStringLiteral("&%1 %2").arg(number++).arg(child->windowTitle()));
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this, [this, child] { desk_->bringBack(child); });
        entries << entry;
    }
    connect(windowMenu_, &QMenu::aboutToShow, this, [this, entries] {
        const QList<QMdiSubWindow *> children = desk_->subWindowList();
        for (qsizetype i = 0; i < entries.size() && i < children.size(); ++i)
            entries[i]->setChecked(children[i]->isVisible());
    });
}

QAction *MainFrame::makeAction(int id, const char *text)
{
    auto *action = new QAction(QString::fromLatin1(text), this);
    action->setData(id);
    action->setIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(id)));
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
    actions_.insert(id, action);
    return action;
}

void MainFrame::createMenus()
{
    for (const Menu &menu : Menus) {
        QMenu *pulldown = menuBar()->addMenu(QString::fromLatin1(menu.title));
        if (menu.title == WindowMenu)
            windowMenu_ = pulldown;
        for (const Item &item : menu.items) {
            if (item.text)
                pulldown->addAction(makeAction(item.id, item.text));
            else
                pulldown->addSeparator();
        }
    }
    for (const int id : {cmd::ViewToolbar, cmd::ViewStatusBar}) {
        actions_[id]->setCheckable(true);
        actions_[id]->setChecked(true);
    }
}

void MainFrame::createToolBar()
{
    toolBar_ = addToolBar(QString::fromLatin1(windowtexts::ProgramName));
    toolBar_->setObjectName(QStringLiteral("toolbar"));
    QFont gadgetFont = toolBar_->font();
    gadgetFont.setPointSize(10);
    toolBar_->setFont(gadgetFont);
    for (const int id : ToolButtons) {
        if (id == 0)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(actions_.value(id));
    }
    const auto addList = [this](int id, int width, int listHeight) {
        auto *list = new ToolbarComboBox(id, toolBar_);
        list->setFixedWidth(width);
        list->setMaxVisibleItems(qMax(1, listHeight / list->fontMetrics().height()));
        connect(list, &ToolbarComboBox::command, this, &MainFrame::onCommand);
        toolBar_->addWidget(list)->setData(id);
        toolBar_->addSeparator();
        return list;
    };
    faceList_ = addList(cmd::FontFaceList, 180, 150);
    sizeList_ = addList(cmd::FontSizeList, 50, 200);
    desk_->fonts().setLists(faceList_, sizeList_);
    connect(toolBar_, &QToolBar::visibilityChanged, actions_[cmd::ViewToolbar],
            &QAction::setChecked);
}

void MainFrame::createStatusBar()
{
    indicator_ = recessed(this);
    status_ = recessed(this);
    status_->setText(QString::fromLatin1(windowtexts::BbsIdle));
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status_->setMinimumWidth(status_->fontMetrics().averageCharWidth() * 30);
    device_ = recessed(this);
    device_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusBar()->addWidget(indicator_);
    statusBar()->addWidget(status_);
    statusBar()->addWidget(device_, 1);
    statusBar()->setSizeGripEnabled(true);
    connect(desk_, &Desk::statusTextChanged, status_, &QLabel::setText);
    connect(desk_, &Desk::deviceStatusChanged, device_, &QLabel::setText);
    connect(desk_, &Desk::linkIndicatorChanged, this, &MainFrame::showLinkIndicator);
    showLinkIndicator(1);
}

void MainFrame::showLinkIndicator(int image)
{
    indicator_->setPixmap(
        QPixmap(image == 0 ? QStringLiteral(":/link-up.png") : QStringLiteral(":/link-down.png")));
    indicator_->setToolTip(image == 0 ? tr("Link up") : tr("Link down"));
    indicator_->setProperty("image", image);
}

void MainFrame::updateCommandStates()
{
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        it.value()->setEnabled(isFrameCommand(it.key()) || desk_->hasHandler(it.key()));
}

void MainFrame::onCommand(int id)
{
    switch (id) {
    case cmd::Exit:
        close();
        break;
    case cmd::ViewToolbar:
        toolBar_->setVisible(!toolBar_->isVisible());
        break;
    case cmd::ViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        actions_[cmd::ViewStatusBar]->setChecked(statusBar()->isVisible());
        break;
    case cmd::Cascade:
        mdiarrange::cascade(*desk_);
        break;
    case cmd::TileVertically:
        mdiarrange::tile(*desk_, Qt::Horizontal);
        break;
    case cmd::TileHorizontal:
        mdiarrange::tile(*desk_, Qt::Vertical);
        break;
    case cmd::ArrangeIcons:
        mdiarrange::arrangeIcons(*desk_);
        break;
    case cmd::About:
        showAbout();
        break;
    default:
        desk_->command(id);
        break;
    }
}

void MainFrame::showAbout()
{
    if (!about_)
        about_ = new AboutDialog(this);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    desk_->shutDown();
    event->accept();
    emit closed();
}
