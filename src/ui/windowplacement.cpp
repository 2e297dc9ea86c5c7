/*
 * Converts the frame's placement to and from a comma list of ten numbers, checks stored rectangles
 * and pulls them back onto a screen, and maps show commands onto Qt window states. WindowPlacement
 * uses these helpers to store and reload the frame and its MDI children. addChild must be called
 * for each child, in key index order, before save or restore. It also installs the event filter
 * that remembers a child's normal rectangle while the child is minimised or maximised. save writes
 * the frame record, the active child's index and each child's show command and edges; restore
 * reads them back, cascades, places each child, and tiles when no child had a stored rectangle.
 */
#include "windowplacement.h"

#include "mdiarrange.h"

#include "settings.h"
#include "settingskeys.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace placement {

// Writes the ten fields in the order parsePlace reads them back; a default Record gives
// "0,1,-1,-1,-1,-1,0,0,0,0".
QByteArray formatPlace(const Record &r)
{
    QByteArrayList numbers;
    for (const int value :
         {r.flags, r.showCmd, r.minX, r.minY, r.maxX, r.maxY, r.left, r.top, r.right, r.bottom})
        numbers.append(QByteArray::number(value));
    return numbers.join(',');
}

std::optional<Record> parsePlace(QByteArrayView text)
{
    // More than ten parts are accepted, and the parts after the tenth are ignored.
    if (text.size() <= 2)
        return std::nullopt;
    const QList<QByteArray> parts = text.toByteArray().split(',');
    if (parts.size() < 10)
        return std::nullopt;
    // Each part is trimmed before conversion, so "1, 2" reads as 1 and 2; a single part that is
    // not an integer refuses the whole record.
    int v[10];
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return Record{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
}

QByteArray childKey(const char *stem, int index)
{
    // Example: childKey("SHOW", 2) gives "SHOW2".
    return QByteArray(stem) + QByteArray::number(index);
}

std::optional<QRect> rectOf(const Record &r)
{
    // The bounds are checked before subtracting, so right - left stays within 200000 and cannot
    // overflow. Example: left 10, top 20, right 110, bottom 70 gives a 100 by 50 rectangle at
    // 10,20; left 10, right 10 gives nothing.
    for (const int value : {r.left, r.top, r.right, r.bottom})
        if (value < -MaxCoordinate || value > MaxCoordinate)
            return std::nullopt;
    if (r.right <= r.left || r.bottom <= r.top)
        return std::nullopt;
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QRect onScreen(const QRect &rect, const QList<QRect> &areas)
{
    // Enough shows when the top of the window, where it is grabbed, lies on an area.
    const QSize enough = MinVisible.boundedTo(rect.size());
    // Only a band along the top is tested. For a 400 by 300 window, enough is 100 by 30, so some
    // area must hold at least 100 by 30 of the 400 by 30 strip. A 50 by 20 window must show all of
    // its 50 by 20.
    const QRect top(rect.topLeft(), QSize(rect.width(), enough.height()));
    for (const QRect &area : areas) {
        const QRect shown = top.intersected(area);
        if (shown.width() >= enough.width() && shown.height() >= enough.height())
            return rect;
    }
    // With no areas, or an empty first area, the rectangle comes back unchanged rather than
    // squeezed to nothing.
    if (areas.isEmpty() || areas.first().isEmpty())
        return rect;
    const QRect &area = areas.first();
    // The fallback uses the first area: the size is cut to fit it, then the corner is clamped so
    // the whole rectangle lies inside. Example: area 0,0 1920x1080 and rect 3000,100 800x600 give
    // x bounded to 0..1120, so 1120, while y stays 100.
    const QSize size = rect.size().boundedTo(area.size());
    const int x = qBound(area.left(), rect.left(), area.left() + area.width() - size.width());
    const int y = qBound(area.top(), rect.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}

void setRect(Record &r, const QRect &rect)
{
    // Right and bottom are stored as x + width and y + height, the exclusive edges. QRect::right()
    // would be one less.
    r.left = rect.x();
    r.top = rect.y();
    r.right = rect.x() + rect.width();
    r.bottom = rect.y() + rect.height();
}

int showCommandOf(Qt::WindowStates states)
{
    // Minimised wins over maximised, so a frame minimised from maximised saves 2; save keeps the
    // maximised part in the flags.
    if (states & Qt::WindowMinimized)
        return ShowMinimized;
    if (states & Qt::WindowMaximized)
        return ShowMaximized;
    return ShowNormal;
}

bool isMinimizeCommand(int showCmd)
{
    // minimised, minimise, minimised without activation, force minimise
    return showCmd == ShowMinimized || showCmd == 6 || showCmd == 7 || showCmd == 11;
}

void showWith(QWidget &window, int showCmd)
{
    if (isMinimizeCommand(showCmd))
        window.showMinimized();
    else if (showCmd == ShowMaximized)
        window.showMaximized();
    else // hiding (0) would leave the operator without the window: every other command shows it
        window.showNormal();
}

} // namespace placement

using namespace placement;

WindowPlacement::WindowPlacement(Settings &settings, QMdiArea &area, QObject *parent)
    : QObject(parent), settings_(settings), area_(area)
{
}

void WindowPlacement::addChild(QMdiSubWindow *child, Hidden hidden)
{
    // A child's position in children_ is its index in the keys, so children must be added in
    // stored order. The current geometry serves as the normal rectangle until a move or resize
    // replaces it.
    children_.append(child);
    if (hidden == Hidden::MayStay)
        mayStayHidden_.append(child);
    normal_.insert(child, child->geometry());
    child->installEventFilter(this);
    // Dropping the child from all three lists on destruction keeps save and restore off a deleted
    // window. The children after it then move down one index.
    connect(child, &QObject::destroyed, this, [this, child] {
        children_.removeAll(child);
        mayStayHidden_.removeAll(child);
        normal_.remove(child);
    });
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // The cast holds because the filter is installed only by addChild. Moves and resizes of a
    // minimised or maximised child are not remembered, so maximising does not overwrite the size
    // it returns to. The event is always passed on.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        const auto *child = static_cast<QMdiSubWindow *>(watched);
        if (!(child->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            normal_.insert(watched, child->geometry());
    }
    return QObject::eventFilter(watched, event);
}

// A normal child's live geometry is its normal rectangle. Otherwise the remembered one is used, or
// the current geometry when none was remembered.
QRect WindowPlacement::normalRect(QMdiSubWindow *child) const
{
    if (!(child->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return child->geometry();
    return normal_.value(child, child->geometry());
}

void WindowPlacement::save(const QWidget &frame)
{
    Record place;
    // Example: a frame minimised from maximised saves show command 2, flags 2 and its top-left as
    // the min position; restore sets both states again.
    const Qt::WindowStates states = frame.windowState();
    place.showCmd = showCommandOf(states);
    if ((states & Qt::WindowMinimized) && (states & Qt::WindowMaximized))
        place.flags = RestoreToMaximized;
    if (states & Qt::WindowMinimized) {
        place.minX = frame.x();
        place.minY = frame.y();
    }
    setRect(place, frame.normalGeometry());
    settings_.write(keys::Place, formatPlace(place));

    // The index is written only when one of the added children is active; otherwise the value
    // already in the file stays.
    const int active = children_.indexOf(area_.activeSubWindow());
    if (active >= 0)
        settings_.write(keys::Active, QByteArray::number(active));

    for (int i = 0; i < children_.size(); ++i) {
        QMdiSubWindow *child = children_[i];
        Record r;
        setRect(r, normalRect(child));
        const auto put = [&](const char *stem, int value) {
            settings_.writeString(keys::WindowSection, childKey(stem, i),
                                  QByteArray::number(value));
        };
        // Only a child registered as MayStay is saved as Hide; any other hidden child is saved
        // with the command of its window state.
        const bool hidden = mayStayHidden_.contains(child) && child->isHidden();
        put("SHOW", hidden ? Hide : showCommandOf(child->windowState()));
        put("RESTOREL", r.left);
        put("RESTORER", r.right);
        put("RESTORET", r.top);
        put("RESTOREB", r.bottom);
    }
}

void WindowPlacement::restore(QWidget &frame)
{
    // An unreadable PLACE leaves the frame as it is, but the children are still restored.
    if (const auto place = parsePlace(settings_.read(keys::Place))) {
        // The frame is brought back to normal first, so the geometry set next applies to a normal
        // window.
        if (frame.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
            frame.showNormal();
        // A damaged rectangle leaves the frame where it is; one off every screen (a screen that
        // is gone, a damaged file) comes back onto the primary screen.
        if (const auto rect = rectOf(*place)) {
            // The primary screen goes first, and appears again among all screens, because onScreen
            // falls back onto the first area.
            QList<QRect> screens;
            if (QScreen *primary = QGuiApplication::primaryScreen())
                screens.append(primary->availableGeometry());
            for (const QScreen *screen : QGuiApplication::screens())
                screens.append(screen->availableGeometry());
            frame.setGeometry(onScreen(*rect, screens));
        }
        // Flag 2 with any minimise command sets both states, so the frame reopens maximised when
        // brought back; otherwise the show command alone decides.
        if ((place->flags & RestoreToMaximized) && isMinimizeCommand(place->showCmd))
            frame.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        else
            showWith(frame, place->showCmd);
    }

    // Sizes are taken before cascading, which can change them. This lets a child without a stored
    // rectangle keep the size it had.
    QList<QSize> sizes;
    for (const QMdiSubWindow *child : children_)
        sizes.append(child->size());
    area_.cascadeSubWindows();
    bool anyStored = false;
    for (int i = 0; i < children_.size(); ++i) {
        QMdiSubWindow *child = children_[i];
        const auto get = [&](const char *stem, int defaultValue) {
            return settings_.readInt(keys::WindowSection, childKey(stem, i), defaultValue);
        };
        Record r;
        // All four edges share one default, which makes an empty rectangle; rectOf then gives
        // nothing when no value is stored.
        r.left = get("RESTOREL", keys::ChildRectDefault);
        r.right = get("RESTORER", keys::ChildRectDefault);
        r.top = get("RESTORET", keys::ChildRectDefault);
        r.bottom = get("RESTOREB", keys::ChildRectDefault);
        // An empty rectangle (the defaults of a first start, or a damaged file) would shrink the
        // child to its smallest size in the corner; it keeps its cascaded place and its size. One
        // outside the desk comes back into it.
        const std::optional<QRect> rect = rectOf(r);
        const bool mayStayHidden = mayStayHidden_.contains(child);
        // A MayStay child whose SHOW is Hide or missing gets its stored rectangle, if valid, and
        // is hidden. It does not set anyStored, so a hidden band map alone does not prevent
        // tiling.
        if (mayStayHidden && get("SHOW", Hide) == Hide) {
            if (rect)
                child->setGeometry(onScreen(*rect, {QRect(QPoint(), area_.viewport()->size())}));
            child->hide();
            continue;
        }
        if (!rect) {
            child->resize(sizes[i]);
        } else {
            anyStored = true;
            // showNormal comes before setGeometry, so the rectangle becomes the normal one even
            // when the child was maximised.
            child->showNormal();
            child->setGeometry(onScreen(*rect, {QRect(QPoint(), area_.viewport()->size())}));
        }
        // The show command is applied after the geometry, so a child shown maximised or minimised
        // keeps the stored normal rectangle for its return.
        showWith(*child, get("SHOW", keys::ChildShowDefault));
    }
    // With no layout stored at all (a first start), cascading would hide most of the DX list
    // behind the terminal: show both, the terminal above the list (a hidden band map stays so).
    if (!anyStored)
        mdiarrange::tile(area_, Qt::Vertical);

    // The stored index is used only when it names an added child that is visible; a value out of
    // range is ignored.
    const int active = settings_.read(keys::Active);
    if (active >= 0 && active < children_.size() && children_[active]->isVisible())
        area_.setActiveSubWindow(children_[active]);
}
