#pragma once
// The filter bar over the DX list: a field for calls with wildcards, "Hide skimmer spots", a button
// per list (modes, DX continents, spotter continents, CQ zones, needs) whose drop-down menu ticks
// the values shown and whose text says which, and a toggle button per band of the band plan. It
// edits the list's SpotFilter; DxListWindow hosts it and applies what it says.
#include "spotfilter.h"

#include <QWidget>

#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QToolButton;

class DxFilterBar : public QWidget
{
    Q_OBJECT
public:
    explicit DxFilterBar(QWidget *parent = nullptr);

    // Shows a filter without telling it back.
    void setFilter(const SpotFilter &filter);
    const SpotFilter &filter() const { return filter_; }

    QAbstractButton *bandButton(int band) const;
    enum class List { Modes, DxContinents, SpotterContinents, CqZones, Needs };
    // The button of a list; its menu holds "Show all" and then a checkable item per value.
    QToolButton *listButton(List list) const;
    QLineEdit *callsField() const { return calls_; }
    QCheckBox *hideSkimmersBox() const { return skimmers_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The operator changed the filter.
    void filterChanged(const SpotFilter &filter);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Item {
        QAction *action;
        quint64 bits; // one value, or several (an item that ticks them all)
        QString name;
    };
    struct Choice {
        QToolButton *button;
        QString label;
        std::vector<Item> items;
        quint64 (*get)(const SpotFilter &);
        void (*set)(SpotFilter &, quint64);
    };
    void addList(const char *label, const char *tip,
                 const std::vector<std::pair<QString, quint64>> &values,
                 quint64 (*get)(const SpotFilter &), void (*set)(SpotFilter &, quint64));
    void showChoice(Choice &choice, quint64 bits);
    void takeFromWidgets();

    SpotFilter filter_;
    QWidget *strip_; // the widgets in a row, as wide as they need; the bar shows what fits
    std::vector<QToolButton *> bands_;
    std::vector<Choice> lists_; // in the order of List
    QLineEdit *calls_;
    QCheckBox *skimmers_;
    bool showing_ = false;
};
