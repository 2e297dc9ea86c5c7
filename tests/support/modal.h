#pragma once
// Acting on a modal dialog from a test: the action is queued before the code that runs the dialog,
// runs once that dialog is the active modal window, and the dialog is closed afterwards if the
// action left it open (also when a check in the action failed). A dialog that never shows fails
// the test after a few seconds instead of hanging it in a modal loop.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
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

// Clicks away the message boxes owner shows one after another, as an operator would, until none is
// left (a start in radio mode without a packet engine shows six).
inline void closeMessageBoxes(QWidget &owner)
{
    for (;;) {
        QCoreApplication::processEvents();
        const QList<QMessageBox *> boxes = owner.findChildren<QMessageBox *>();
        if (boxes.isEmpty())
            return;
        for (QMessageBox *box : boxes)
            box->close();
    }
}
