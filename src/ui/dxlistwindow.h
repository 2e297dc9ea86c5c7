#pragma once
// The DX list window: shows the session's spot store in five sortable columns and offers the spot
// pop-up menu. The session tells it of every new spot through the SpotView port; the desk hosts it
// in the "DX-LIST" MDI child.
#include "dxlistmodel.h"
#include "ports.h"
#include "spotstore.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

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
    // Shows the store afresh in the current order; the selected spot stays selected.
    void rebuildRows();
    // What a click on a column heading does.
    void sortByColumn(int column);

    const SpotStore &store() const { return store_; }
    const DxListModel &model() const { return *model_; }
    QTreeView *view() const { return view_; }
    QMenu *contextMenu() const { return menu_; }

private:
    // Runs a change of the rows and selects the spot that was selected before, if still there.
    void keepSelection(const std::function<void()> &change);

    const SpotStore &store_;
    DxListModel *model_;
    QTreeView *view_;
    QMenu *menu_;
    QTimer refresh_;
    bool rowsStale_ = false; // spots stored since the last rebuild
};
