#pragma once
// Tab between the terminal's two panes: both are plain-text editors that would otherwise insert
// a tab character or follow the focus chain. Used by TextPane and InputPane.
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

// Moves the focus to target on a plain Tab key press; true when the event was taken.
inline bool switchPaneOnTab(QEvent *e, QWidget *target)
{
    if (e->type() != QEvent::KeyPress || !target)
        return false;
    const auto *key = static_cast<QKeyEvent *>(e);
    if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::NoModifier)
        return false;
    target->setFocus(Qt::TabFocusReason);
    return true;
}
