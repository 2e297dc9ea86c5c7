// The announcement and DX spot dialogs: limits, the frequency filter and capitals as typed; the
// message boxes of the links, one at a time in their order, with their icons.
#include "announcedialog.h"
#include "messageboxnotifier.h"
#include "sendspotdialog.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The field index selects from the edits array in spotFields: 0 is the DX station, 1 the
    // frequency and 2 the comments.
    void spotFields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("station in capitals") << 0 << "xq7vux/p"
                                             << "XQ7VUX/P";
        // Of 25 letters typed, the station field keeps 19, in capitals.
        QTest::newRow("station cut") << 0 << QString(25, u'a') << QString(19, u'A');
        // Letters are dropped from the frequency, while digits, the dot and the space stay. So
        // "14a285.3x4 " becomes "14285.34 ".
        QTest::newRow("frequency filtered") << 1 << "14a285.3x4 "
                                            << "14285.34 ";
        // Of 40 characters typed, the comments field keeps 28.
        QTest::newRow("comments limited") << 2 << QString(40, u'c') << QString(28, u'c');
        QTest::newRow("comments keep case") << 2 << "tnx qso"
                                            << "tnx qso";
    }
    void spotFields()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        SendSpotDialog dialog;
        QLineEdit *edits[] = {&dialog.dxStation(), &dialog.frequency(), &dialog.comments()};
        // keyClicks types one key at a time, so the field's limits and filters act as they would
        // for the operator.
        QTest::keyClicks(edits[field], typed);
        QCOMPARE(edits[field]->text(), kept);
    }

    void announcementIsLimitedTo249()
    {
        AnnounceDialog dialog;
        // Of 300 characters typed, 249 are kept. The title is checked with its spelling exactly as
        // shown.
        QTest::keyClicks(&dialog.textEdit(), QString(300, u'a'));
        QCOMPARE(dialog.text(), QString(249, u'a'));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Send Announcment"));
    }

    void boxesShowOneAtATimeInTheirOrder()
    {
        QWidget owner;
        owner.show();
        // Two alerts and a message are queued at once, yet only one box may exist at a time.
        MessageBoxNotifier notifier(&owner, QStringLiteral("caption"));
        notifier.alert("first", Notifier::Icon::Stop);
        notifier.alert("second", Notifier::Icon::Information);
        notifier.message("third");
        const QList<std::pair<QString, QMessageBox::Icon>> expected{
            {QStringLiteral("first"), QMessageBox::Critical},
            {QStringLiteral("second"), QMessageBox::Information},
            {QStringLiteral("third"), QMessageBox::NoIcon}};
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QPointer<QMessageBox> box = notifier.showing();
            QVERIFY(box);
            QCOMPARE(box->text(), expected.at(i).first);
            QCOMPARE(box->icon(), expected.at(i).second);
            // waiting() counts those still queued behind the one shown. For i 0 that is 3 - 1 - 0
            // = 2, and for the last box it is 0.
            QCOMPARE(notifier.waiting(), std::size_t(expected.size() - 1 - i));
            QCOMPARE(owner.findChildren<QMessageBox *>().size(), 1);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            QTRY_VERIFY(!box);
        }
        // After the third box is closed, nothing is showing.
        QVERIFY(!notifier.showing());
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
