#pragma once
// The DX list window: shows the session's spot store in sortable columns, a row per station with
// the spots of its call merged (the spot's five, the age, where it is and whether the log needs
// it, its spotters and skimmers) and offers the spot commands in its pop-up menu,
// on a double-click and on Enter. The session tells it of every new spot through the SpotView
// port; the rows change by rows, and the rows on screen stay still while the operator has
// scrolled away or holds a selection (a "N new spots" button counts what arrived meanwhile). The
// desk hosts it in the "DX-LIST" MDI child, keeps its layout in the settings file and carries out
// the commands on the spot it names.
#include "dxlistlayout.h"
#include "dxlistmodel.h"
#include "dxlistsortmodel.h"
#include "ports.h"
#include "spotstore.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class DxFilterBar;
class DxListView;
class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QTreeView;
class Settings;

class DxListWindow : public QWidget, public SpotView
{
    Q_OBJECT
public:
    // Spots that arrive close together are shown together, at most this many milliseconds late.
    static constexpr int GatherMilliseconds = 100;
    // How often the ages, the fading and the rows too old to show are brought up to date.
    static constexpr int AgeMilliseconds = 5000;

    DxListWindow(const SpotStore &store, const Clock &clock, QWidget *parent = nullptr);
    ~DxListWindow() override;

    // A new spot is in the store: shown at once after a quiet spell, with the next gathering during
    // a flood.
    void spotAdded() override;
    // The places of the stored spots changed (a new log, locator or country file).
    void placesChanged() override;
    // Shows the spots stored since the last change now, without waiting for the gathering.
    void showNewSpots();
    // Brings ages and fading up to the clock; rows that became too old leave the view.
    void refreshAges();

    // What a click on a column heading does: the sorted column's heading reverses the order,
    // another heading sorts by its column in its own order.
    void sortByColumn(int column);
    void sortBy(int column, bool reversed);

    // Rows fade over `fadeMinutes` of age and leave the view at `hideMinutes`; 0: never.
    void setAgeLimits(int fadeMinutes, int hideMinutes);
    // Shows only the spots the filter lets through; the store and speech are not touched.
    void setFilter(const SpotFilter &filter);
    // Whether the filter bar shows (the View menu's switch; kept in the settings file).
    void setFilterBarShown(bool shown);
    bool filterBarShown() const;
    // The windows that merge a station's spots into one row (0: a row per spot), and when a call
    // looks busted.
    void setMerging(MergeWindows windows, BustRules bust = {});
    // The columns (order, widths, hidden ones), the sort, the age limits and the filter from the
    // settings file; and the columns, the sort and the filter written back.
    void readSettings(const Settings &settings);
    void writeSettings(Settings &settings) const;

    // The spot a command is for: the one double-clicked or entered, or the one the pop-up menu was
    // opened on, while its command runs; else the selected one. Named by its serial (0: none),
    // with its call to say so when it has left the list.
    struct Target {
        quint64 serial = 0;
        QByteArray dxCall;
    };
    Target commandTarget() const;
    // The store slot of the selected spot; -1 when none is selected.
    int selectedSlot() const;
    // Selects the row of a spot's station and scrolls it into sight; false when the list does not
    // show it.
    bool selectSpot(quint64 serial);
    // The spot commands the pop-up menu offers, in order, and the one a double-click and Enter
    // trigger (tuning the rig). The actions are the caller's, which enables them.
    void setSpotActions(const QList<QAction *> &menu, QAction *doubleClick);

    // The rows as shown, and the spots behind them.
    const DxListSortModel &model() const { return *rows_; }
    const DxListModel &spots() const { return *spots_; }
    QTreeView *view() const;
    QMenu *contextMenu() const { return menu_; }
    QMenu *headingMenu() const { return headingMenu_; }
    QAbstractButton *newSpotsButton() const;
    DxFilterBar *filterBar() const { return filterBar_; }
    int newSpotCount() const { return newSpots_; }
    // The window's status: "212 shown, 499 stored".
    QLabel *countLabel() const { return count_; }

signals:
    void selectionChanged();
    // The rows now shown are the ones this filter lets through.
    void filterApplied(const SpotFilter &filter);
    // A double-click or Enter acted on a spot that has left the list meanwhile.
    void spotLeft(const QByteArray &dxCall);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeLegend();
    void showMenu(const QPoint &pos);
    void showHeadingMenu(const QPoint &pos);
    void act(const Target &target);
    Target targetOfRow(int row) const;
    // Runs a change of the rows so that the operator's view holds still: at the newest end it
    // stays there; otherwise the selected row, or else the first row on screen, keeps its place.
    // True when the view followed the newest end.
    bool keepSteady(const std::function<void()> &change);
    // At the newest end of the list with nothing selected: new spots show as they come.
    bool following() const;
    // The newest spots are at the bottom (the time columns in reverse) rather than at the top.
    bool newestAtBottom() const;
    void scrollToNewest();
    void showNewest();
    void countNewSpots(quint64 from);
    void setNewSpots(int count);
    void placeNewSpotsButton();
    void updateCount();
    void updateSortIndicator();
    void applyFadeColours();
    void applyColumns(const std::vector<dxlistlayout::Column> &columns);
    void showColumn(int column, bool shown);
    // A column on screen, to find the rows' places by (any column will do; a hidden one has none).
    int shownColumn() const;

    const SpotStore &store_;
    const Clock &clock_;
    DxListModel *spots_;
    DxListSortModel *rows_;
    DxFilterBar *filterBar_;
    DxListView *view_;
    QMenu *menu_;
    QMenu *headingMenu_;
    QAbstractButton *newSpotsButton_;
    QLabel *count_;
    QPointer<QAction> doubleClick_;
    QTimer gather_;
    QTimer ages_;
    bool pending_ = false; // spots stored since the last change of the rows
    bool steadying_ = false;
    int newSpots_ = 0;
    Target pressed_;  // the spot under the last press of the left button
    Target acting_;   // the spot of the command running now
    Target menuSpot_; // the spot the pop-up menu was opened on
    // The selected spot, named when it was selected: during a flood it may leave the store before
    // the rows catch up, and a command must still say which spot has gone.
    Target selected_;
    // The widths hidden columns had, for when they are shown again.
    std::array<int, spotorder::ColumnCount> hiddenWidths_{};
};
