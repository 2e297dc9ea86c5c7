#pragma once
// Acting on a modal dialog from a test: the action is queued before the code that runs the dialog,
// runs once that dialog is the active modal window, and the dialog is closed afterwards if the
// action left it open (also when a check in the action failed). A dialog that never shows fails
// the test after a few seconds instead of hanging it in a modal loop.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

template <typename Dialog> void whenShown(std::function<void(Dialog &)> act, int triesLeft = 500)
{
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, [act, triesLeft] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && triesLeft > 0) {
            whenShown<Dialog>(act, triesLeft - 1);
            return;
        }
        if (!dialog) {
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            QTest::qFail("the expected dialog did not show", __FILE__, __LINE__);
            return;
        }
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}
