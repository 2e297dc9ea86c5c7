#pragma once
// The DX list window: shows the session's spot store in sortable columns (the spot's five, then
// where it is and whether the log needs it) and offers the spot commands in its pop-up menu and on
// a double-click. The session tells it of every new spot through the SpotView port; the desk hosts
// it in the "DX-LIST" MDI child and carries out the commands on the selected spot.
#include "dxlistmodel.h"
#include "ports.h"
#include "spotstore.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QTreeView;

class DxListWindow : public QWidget, public SpotView
{
    Q_OBJECT
public:
    // A spot after a quiet spell shows at once; a flood of spots redraws the list once per this
    // many milliseconds, not once per spot.
    static constexpr int RefreshMilliseconds = 250;

    explicit DxListWindow(const SpotStore &store, QWidget *parent = nullptr);
    ~DxListWindow() override;

    // A new spot is in the store: shown at once after a quiet spell, with the next redraw during a
    // flood.
    void spotAdded() override;
    // The places of the stored spots changed (a new log, locator or country file).
    void placesChanged() override;
    // Shows the store afresh in the current order; the selected spot stays selected.
    void rebuildRows();
    // What a click on a column heading does.
    void sortByColumn(int column);

    // The store slot of the selected spot; -1 when none is selected.
    int selectedSlot() const;
    // The spot commands the pop-up menu offers, in order, and the one a double-click triggers
    // (tuning the rig). The actions are the caller's, which enables them.
    void setSpotActions(const QList<QAction *> &menu, QAction *doubleClick);

    const DxListModel &model() const { return *model_; }
    QTreeView *view() const { return view_; }
    QMenu *contextMenu() const { return menu_; }

signals:
    void selectionChanged();

private:
    void showMenu(const QPoint &pos);
    // Runs a change of the rows and selects the spot that was selected before, if still there.
    void keepSelection(const std::function<void()> &change);

    const SpotStore &store_;
    DxListModel *model_;
    QTreeView *view_;
    QMenu *menu_;
    QPointer<QAction> doubleClick_;
    QTimer refresh_;
    bool rowsStale_ = false; // spots stored since the last rebuild
};
