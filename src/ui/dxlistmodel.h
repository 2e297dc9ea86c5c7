#pragma once
// The rows of the DX list: one per stored spot, in the order of the chosen column, with the texts,
// alignments and headings of the five spot columns and the station's columns after them (country,
// continent, CQ zone, bearing, distance, need), and the colour of needed spots. Reads the session's
// SpotStore; DxListWindow tells it when to rebuild.
#include "spotorder.h"
#include "spotstore.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QLocale>

#include <iterator>
#include <vector>

class DxListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The columns' widths in pixels, in the order of spotorder::Column, which counts them.
    static constexpr int Widths[] = {100, 80, 180, 180, 120, 150, 40, 35, 60, 60, 65};
    static_assert(std::size(Widths) == spotorder::ColumnCount);

    explicit DxListModel(const SpotStore &store, QObject *parent = nullptr);

    // Takes the store's spots afresh and sorts them by the current sort key.
    void rebuild();
    // A heading click: the column's order becomes the sort key for every later rebuild.
    void sortBy(int column);
    int sortKey() const { return sortKey_; }

    int slotAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // The arrival number of the spot the row showed when the rows were built; the slot may hold a
    // newer spot since.
    quint64 serialAt(int row) const { return serials_[static_cast<std::size_t>(row)]; }
    // The row showing the spot with this arrival number, or -1 when it is gone.
    int rowOfSerial(quint64 serial) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The "GMT" cell of a spot time (seconds since the epoch): UTC date, ">" and time in the
    // locale's words ("Sun,Dec 06 26>15:58").
    static QString gmtText(qint64 time, const QLocale &locale);
    // The row colour of a spot the log needs; invalid for the others.
    static QColor needColour(Need need);

private:
    QString cellText(const SpotRecord &spot, int column) const;
    QString placeText(const SpotPlace &place, int column) const;

    const SpotStore &store_;
    std::vector<int> rows_;        // slot indexes in display order
    std::vector<quint64> serials_; // the serial of each row's spot
    int sortKey_ = 0;
};
