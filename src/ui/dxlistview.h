#pragma once
// The DX list's tree view. It lays its rows out at once when asked (its window keeps the rows on
// screen still while the model changes, and needs their places right after a change), and it
// reports the operator's press, double-click and Enter on the rows to its window instead of acting
// on them itself, so that a command acts on the spot the operator pressed, not on whatever row has
// moved under the pointer since. Rows that come and go without changing the list's extent leave
// its scroll bars and heading alone, and its heading is not repainted for them. It draws its plain
// rows itself, a row at a time (Qt's own way asks the model and the style for every cell, which
// under a flood was most of the list's cost), each into a picture it keeps: a row that only moved
// since the last paint is copied from its picture instead of being drawn again. Used by
// DxListWindow.
#include "dxlistmodel.h"
#include "spotorder.h"

#include <QHash>
#include <QImage>
#include <QTreeView>

#include <array>
#include <vector>

class DxListView : public QTreeView
{
    Q_OBJECT
public:
    explicit DxListView(QWidget *parent = nullptr);

    // Whether the view is laying its rows out (its heading then need not lay itself out too).
    bool layingOutRows() const { return layingOutRows_; }

    // The rows' places after a change of the model, now rather than at the next paint.
    void layoutNow() { executeDelayedItemsLayout(); }
    // Whether plain rows are drawn by the view itself (the default) or, like the selected and the
    // current row, cell by cell through the delegate; both look the same.
    void setDrawsPlainRows(bool on);
    // How many plain rows the last paint drew anew and how many it copied from the one before.
    int rowsDrawn() const { return rowsDrawn_; }
    int rowsCopied() const { return rowsCopied_; }

signals:
    // A press of the left button, on the row of `index` (invalid: below the rows).
    void rowPressed(const QModelIndex &index);
    // A double-click of the left button: the spot is the one its first press was on.
    void rowDoubleClicked();
    // Enter or Return on the keyboard.
    void enterPressed();

protected:
    // Lays the scroll bars, the heading and the viewport out again only when something they depend
    // on changed: Qt stacks both scroll bars anew at every layout of the rows, which repaints them
    // and everything beneath them, ten times a second during a flood.
    void updateGeometries() override;
    // A row that leaves takes the selection with it: the view must not select another spot for
    // the operator (as a single-selection view would, picking the row next to it).
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void doItemsLayout() override;
    void paintEvent(QPaintEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

private:
    // What the geometries were last laid out for.
    struct Extent {
        int rows = -1;
        int rowHeight = -1;
        QSize size;
        QSize viewport;
        int headingLength = -1;
        int headingHeight = -1;
        bool headingShown = false;
        bool operator==(const Extent &) const = default;
    };
    Extent extent() const;

    // What the rows' pictures depend on besides their texts and colours.
    struct Look {
        QSize size;
        qreal pixelRatio = 0;
        qint64 palette = 0;
        QString font;
        bool active = false;
        bool enabled = false;
        int rowHeight = 0;
        std::vector<int> sections; // column, left, width of each section shown, in their order
        bool operator==(const Look &) const = default;
    };
    Look look() const;
    // Fills an area the rows' pictures do not cover with the viewport's background, when the view
    // draws its plain rows itself.
    void fillBackground(QPainter *painter, const QRect &area) const;
    // Draws a plain row's cells with the painter at the row's place.
    void drawCells(QPainter *painter, const QStyleOptionViewItem &option,
                   const std::array<QString, spotorder::ColumnCount> &texts,
                   const DxListModel::CellColours &call,
                   const DxListModel::CellColours &plain) const;

    Extent laidOut_;
    // The pictures of the plain rows the last paint showed, by their texts and colours, for what
    // they were drawn with.
    Look look_;
    QHash<QString, QImage> shown_;
    mutable QHash<QString, QImage> drawn_; // this paint's
    bool painting_ = false;
    mutable int rowsDrawn_ = 0;
    mutable int rowsCopied_ = 0;
    bool drawsPlainRows_ = true;
    bool layingOutRows_ = false;
};
