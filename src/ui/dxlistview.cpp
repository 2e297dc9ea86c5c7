#include "dxlistview.h"

#include "dxlistdelegate.h"
#include "dxlistsortmodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <array>

namespace {

// The list's heading. The tree view lays its heading out again with every layout of its rows, and
// the heading repaints itself for it, ten times a second under a flood; while the sections stand
// as the model's columns, the rows' layout leaves them alone.
class DxListHeading : public QHeaderView
{
public:
    explicit DxListHeading(DxListView *view) : QHeaderView(Qt::Horizontal, view), view_(view)
    {
        // As the tree view makes its own.
        setSectionsMovable(true);
        setStretchLastSection(true);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    void doItemsLayout() override
    {
        if (view_->layingOutRows() && model() && count() == model()->columnCount(rootIndex()))
            return;
        QHeaderView::doItemsLayout();
    }

private:
    const DxListView *view_;
};

} // namespace

DxListView::DxListView(QWidget *parent) : QTreeView(parent)
{
    setHeader(new DxListHeading(this));
    setDrawsPlainRows(true);
}

void DxListView::setDrawsPlainRows(bool on)
{
    drawsPlainRows_ = on;
    shown_.clear();
    // The plain rows' pictures cover their rows whole; the view fills the rest itself, rather
    // than have the whole viewport filled under them at every paint.
    viewport()->setAutoFillBackground(!on);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, on);
}

void DxListView::fillBackground(QPainter *painter, const QRect &area) const
{
    if (drawsPlainRows_ && painting_)
        painter->fillRect(area, viewport()->palette().brush(viewport()->backgroundRole()));
}

void DxListView::doItemsLayout()
{
    layingOutRows_ = true;
    QTreeView::doItemsLayout();
    layingOutRows_ = false;
}

DxListView::Extent DxListView::extent() const
{
    Extent e;
    e.rows = model() ? model()->rowCount(rootIndex()) : 0;
    e.rowHeight = e.rows > 0 ? rowHeight(model()->index(0, 0, rootIndex())) : 0;
    e.size = size();
    e.viewport = viewport()->size();
    e.headingLength = header()->length();
    e.headingShown = !header()->isHidden();
    e.headingHeight = e.headingShown ? header()->sizeHint().height() : 0;
    return e;
}

void DxListView::updateGeometries()
{
    // The rows' layout is done (the tree view calls this after it), so their number and height
    // are the ones the scroll bars are about to be set from.
    const Extent now = extent();
    if (now == laidOut_)
        return;
    QTreeView::updateGeometries();
    laidOut_ = extent();
}

void DxListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.parent() == parent && current.row() >= start &&
        current.row() <= end)
        selectionModel()->clearCurrentIndex();
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void DxListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit rowPressed(indexAt(event->position().toPoint()));
    QTreeView::mousePressEvent(event);
}

void DxListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    // The second press changes neither the selection nor anything else: the first one chose.
    emit rowDoubleClicked();
}

void DxListView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit enterPressed();
        return;
    }
    QTreeView::keyPressEvent(event);
}

DxListView::Look DxListView::look() const
{
    const QWidget *port = viewport();
    Look l;
    l.size = port->size();
    l.pixelRatio = port->devicePixelRatioF();
    l.palette = port->palette().cacheKey();
    l.font = font().key();
    l.active = isActiveWindow();
    l.enabled = isEnabled();
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    l.rowHeight = rows > 0 ? rowHeight(model()->index(0, 0, rootIndex())) : 0;
    const QHeaderView *heading = header();
    for (int visual = 0; visual < heading->count(); ++visual) {
        const int column = heading->logicalIndex(visual);
        if (heading->isSectionHidden(column))
            continue;
        l.sections.insert(l.sections.end(), {column, heading->sectionViewportPosition(column),
                                             heading->sectionSize(column)});
    }
    return l;
}

void DxListView::paintEvent(QPaintEvent *event)
{
    const Look now = look();
    if (!(now == look_)) {
        look_ = now;
        shown_.clear();
    }
    rowsDrawn_ = rowsCopied_ = 0;
    painting_ = true;
    QTreeView::paintEvent(event);
    // Below the last row.
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    const int end =
        rows > 0 ? visualRect(model()->index(rows - 1, 0, rootIndex())).bottom() + 1 : 0;
    const QRect below(0, end, viewport()->width(), viewport()->height() - end);
    if (below.height() > 0 && event->region().intersects(below)) {
        QPainter painter(viewport());
        painter.setClipRegion(event->region());
        fillBackground(&painter, below);
    }
    painting_ = false;
    // A paint of part of the list keeps the pictures of the rows it did not reach.
    if (event->region().contains(viewport()->rect()) || shown_.size() > 4 * drawn_.size() + 64)
        shown_.swap(drawn_);
    else
        shown_.insert(drawn_);
    drawn_.clear();
}

void DxListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const auto *rows = qobject_cast<const DxListSortModel *>(model());
    const auto *cells = qobject_cast<const DxListDelegate *>(itemDelegate());
    // The selected and the current row keep the style's look (highlight, focus frame) cell by cell.
    const QRect band(0, option.rect.y(), viewport()->width(), option.rect.height());
    if (!drawsPlainRows_ || !rows || !cells || selectionModel()->isSelected(index) ||
        index.row() == currentIndex().row()) {
        fillBackground(painter, band);
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const DxListModel &spots = rows->spots();
    const int row = rows->mapToSource(index).row();
    if (row < 0) {
        fillBackground(painter, band);
        return;
    }
    // The call's cell may carry the alert's mark; every other cell has the row's colours.
    const DxListModel::CellColours call = spots.colours(row, spotorder::DxCall);
    const DxListModel::CellColours plain = spots.colours(row, spotorder::Frequency);
    std::array<QString, spotorder::ColumnCount> texts;
    // What names the row's picture: its texts and colours.
    QString key;
    for (int column = 0; column < spotorder::ColumnCount; ++column) {
        texts[std::size_t(column)] = spots.text(row, column);
        key += texts[std::size_t(column)] + u'\x1f';
    }
    for (const QColor &colour : {call.ink, call.mark, plain.ink, plain.mark})
        key += QString::number(colour.isValid() ? colour.rgba() : 0u, 36) + u'\x1f';
    if (!painting_) {
        drawCells(painter, option, texts, call, plain);
        return;
    }
    // The row's picture, the whole width of the view, drawn anew only when its texts or colours
    // are new on screen.
    const QPoint at(0, option.rect.y());
    QImage picture = shown_.value(key);
    if (picture.isNull()) {
        picture = drawn_.value(key);
    } else {
        ++rowsCopied_;
    }
    if (picture.isNull()) {
        ++rowsDrawn_;
        const QWidget *port = viewport();
        const qreal ratio = look_.pixelRatio;
        picture = QImage((QSizeF(port->width(), option.rect.height()) * ratio).toSize(),
                         QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(port->palette().color(port->backgroundRole()));
        QPainter own(&picture);
        own.translate(-at);
        drawCells(&own, option, texts, call, plain);
    }
    painter->drawImage(at, picture);
    drawn_.insert(key, picture);
}

void DxListView::drawCells(QPainter *painter, const QStyleOptionViewItem &option,
                           const std::array<QString, spotorder::ColumnCount> &texts,
                           const DxListModel::CellColours &call,
                           const DxListModel::CellColours &plain) const
{
    const auto *cells = qobject_cast<const DxListDelegate *>(itemDelegate());
    const QHeaderView *heading = header();
    const int right = viewport()->width();
    painter->setFont(option.font);
    for (int visual = 0; visual < heading->count(); ++visual) {
        const int column = heading->logicalIndex(visual);
        if (heading->isSectionHidden(column))
            continue;
        const int x = heading->sectionViewportPosition(column);
        if (x >= right)
            break;
        const int width = heading->sectionSize(column);
        if (x + width <= 0)
            continue;
        const QRect cell(x, option.rect.y(), width, option.rect.height());
        const DxListModel::CellColours &colours = column == spotorder::DxCall ? call : plain;
        if (colours.mark.isValid())
            painter->fillRect(cell, colours.mark);
        if (colours.ink.isValid())
            cells->drawText(painter, cell, texts[std::size_t(column)], column,
                            DxListModel::alignment(column), colours.ink, option.fontMetrics, this);
    }
}
