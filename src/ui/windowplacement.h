#pragma once
// Saves and restores the layout in [WINDOW]: the frame's placement record (PLACE) and, for the
// desk's MDI children, their show commands and normal rectangles. Used by the desk.
//
// How the platform's placement record maps onto Qt:
//   show command  1 (normal), 9 (restore) and anything unknown -> showNormal(); 2, 6, 7, 11
//                 (minimised kinds) -> showMinimized(); 3 (maximised) -> showMaximized().
//                 Saved: 2 when minimised, 3 when maximised, otherwise 1; 0 (hidden) only for
//                 a child that may stay hidden, which 0 keeps hidden.
//   flags         2 (restore to maximised) <-> minimised while Qt::WindowMaximized is also set.
//   normal rect   the frame: QWidget::normalGeometry() in screen coordinates; a child: its
//                 QMdiSubWindow geometry in the MDI client's (viewport's) coordinates, remembered
//                 while the child is neither minimised nor maximised. Right and bottom are the
//                 exclusive edges, as in the platform's rectangles.
//   min/max pos   Qt places minimised and maximised windows itself: saved as the top-left corner
//                 while minimised (else -1,-1) and -1,-1, and ignored when restoring.
#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

#include <optional>

class QMdiArea;
class QMdiSubWindow;
class Settings;

namespace placement {

struct Record {
    int flags = 0;
    int showCmd = 1;
    int minX = -1, minY = -1;
    int maxX = -1, maxY = -1;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Record &) const = default;
};

enum : int { Hide = 0, ShowNormal = 1, ShowMinimized = 2, ShowMaximized = 3, Restore = 9 };
enum : int { RestoreToMaximized = 2 };

QByteArray formatPlace(const Record &record);
// Nothing for a value of two characters or less, or one without ten numbers.
std::optional<Record> parsePlace(QByteArrayView text);
// "SHOW0", "RESTOREL1" ...: the name of a child's key.
QByteArray childKey(const char *stem, int index);

// Coordinates further from zero than this are no window position but a damaged file.
inline constexpr int MaxCoordinate = 100000;
// A window shows at least this much of its top (or all of it, when smaller) on some screen.
inline constexpr QSize MinVisible{100, 30};

// The normal rectangle of a record, or nothing when it is empty or its numbers are out of range.
std::optional<QRect> rectOf(const Record &record);
void setRect(Record &record, const QRect &rect);
// The rectangle itself when enough of its top shows on one of the areas; otherwise moved onto the
// first area, and made smaller when it does not fit there.
QRect onScreen(const QRect &rect, const QList<QRect> &areas);
int showCommandOf(Qt::WindowStates states);
bool isMinimizeCommand(int showCmd);
void showWith(QWidget &window, int showCmd);

} // namespace placement

class WindowPlacement : public QObject
{
    Q_OBJECT
public:
    WindowPlacement(Settings &settings, QMdiArea &area, QObject *parent = nullptr);

    // Children in [WINDOW] index order: 0 the terminal, 1 the DX list, 2 the band map. A child
    // that may stay hidden is saved as hidden (show command 0) when closed and stays hidden at
    // the next start, also when nothing is stored for it; the others always come back.
    enum class Hidden { ComesBack, MayStay };
    void addChild(QMdiSubWindow *child, Hidden hidden = Hidden::ComesBack);

    void save(const QWidget &frame);
    void restore(QWidget &frame);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect normalRect(QMdiSubWindow *child) const;

    Settings &settings_;
    QMdiArea &area_;
    QList<QMdiSubWindow *> children_;
    QList<QMdiSubWindow *> mayStayHidden_;
    QHash<const QObject *, QRect> normal_;
};
