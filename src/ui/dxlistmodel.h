#pragma once
// The rows of the DX list: one per stored spot, in the order of the chosen column, with the texts,
// alignments and headings of the five columns. Reads the session's SpotStore; DxListWindow tells it
// when to rebuild.
#include "spotstore.h"

#include <QAbstractTableModel>
#include <QLocale>

#include <vector>

class DxListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int Columns = 5;
    static constexpr int Widths[Columns] = {100, 80, 180, 180, 120};

    explicit DxListModel(const SpotStore &store, QObject *parent = nullptr);

    // Takes the store's spots afresh and sorts them by the current sort key.
    void rebuild();
    // A heading click: the column's order becomes the sort key for every later rebuild.
    void sortBy(int column);
    int sortKey() const { return sortKey_; }

    int slotAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // The row showing the spot with this arrival number, or -1 when it is gone.
    int rowOfSerial(quint64 serial) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The "GMT" cell: date, ">" and time in the locale's words ("Sun,Dec 06 26>15:58").
    static QString gmtText(const SpotTime &t, const QLocale &locale);

private:
    QString cellText(const SpotRecord &spot, int column) const;

    const SpotStore &store_;
    std::vector<int> rows_; // slot indexes in display order
    int sortKey_ = 0;
};
