#pragma once
// The filter bar over the DX list: a toggle button per band of the band plan, a field for calls
// with wildcards and "Hide skimmer spots". It edits those parts of the list's SpotFilter and keeps
// the others as they came from the settings file. DxListWindow hosts it and applies what it says.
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
    void takeFromWidgets();

    SpotFilter filter_;
    QWidget *strip_; // the widgets in a row, as wide as they need; the bar shows what fits
    std::vector<QToolButton *> bands_;
    QLineEdit *calls_;
    QCheckBox *skimmers_;
    bool showing_ = false;
};
