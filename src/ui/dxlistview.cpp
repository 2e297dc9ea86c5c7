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
    if (!drawsPlainRows_ || !qobject_cast<const DxListSortModel *>(model()) ||
        !qobject_cast<const DxListDelegate *>(itemDelegate())) {
        QTreeView::paintEvent(event);
        return;
    }
    executeDelayedItemsLayout();
    QWidget *port = viewport();
    drawing_.look = look();
    const qreal ratio = drawing_.look.pixelRatio;
    const QSize pixels = (QSizeF(port->size()) * ratio).toSize();
    if (drawing_.image.size() != pixels)
        drawing_.image = QImage(pixels, QImage::Format_RGB32);
    drawing_.image.setDevicePixelRatio(ratio);
    drawing_.tops.clear();
    rowsDrawn_ = rowsCopied_ = 0;
    fromShown_ = shown_.look == drawing_.look && shown_.image.size() == pixels;
    drawing_.image.fill(port->palette().color(port->backgroundRole()));
    {
        // Set up as a painter on the viewport would be.
        QPainter painter(&drawing_.image);
        painter.setFont(port->font());
        painter.setPen(port->palette().color(port->foregroundRole()));
        drawTree(&painter, QRegion(port->rect()));
    }
    QPainter painter(port);
    for (const QRect &rect : event->region())
        painter.drawImage(rect, drawing_.image,
                          QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
    std::swap(shown_, drawing_);
}

void DxListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const auto *rows = qobject_cast<const DxListSortModel *>(model());
    const auto *cells = qobject_cast<const DxListDelegate *>(itemDelegate());
    // The selected and the current row keep the style's look (highlight, focus frame) cell by cell.
    if (!drawsPlainRows_ || !rows || !cells || selectionModel()->isSelected(index) ||
        index.row() == currentIndex().row()) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const DxListModel &spots = rows->spots();
    const int row = rows->mapToSource(index).row();
    if (row < 0)
        return;
    // The call's cell may carry the alert's mark; every other cell has the row's colours.
    const DxListModel::CellColours call = spots.colours(row, spotorder::DxCall);
    const DxListModel::CellColours plain = spots.colours(row, spotorder::Frequency);
    std::array<QString, spotorder::ColumnCount> texts;
    QString look;
    for (int column = 0; column < spotorder::ColumnCount; ++column) {
        texts[std::size_t(column)] = spots.text(row, column);
        look += texts[std::size_t(column)] + u'\x1f';
    }
    for (const QColor &colour : {call.ink, call.mark, plain.ink, plain.mark})
        look += QString::number(colour.isValid() ? colour.rgba() : 0u, 36) + u'\x1f';

    // A row drawn whole last time, wherever it stood, is copied from there.
    const QRect band(0, option.rect.y(), viewport()->width(), option.rect.height());
    const bool whole = band.top() >= 0 && band.bottom() <= viewport()->rect().bottom();
    const qreal ratio = drawing_.look.pixelRatio;
    if (fromShown_ && painter->device() == &drawing_.image) {
        const auto before = shown_.tops.constFind(look);
        if (before != shown_.tops.cend()) {
            painter->drawImage(
                band, shown_.image,
                QRectF(0, *before * ratio, band.width() * ratio, band.height() * ratio));
            if (whole)
                drawing_.tops.insert(look, band.top());
            ++rowsCopied_;
            return;
        }
    }

    ++rowsDrawn_;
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
    if (whole && painter->device() == &drawing_.image)
        drawing_.tops.insert(look, band.top());
}
