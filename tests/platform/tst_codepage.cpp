// The OEM code page 437 both ways: box drawing and Greek letters shown as themselves, control
// codes untouched, text that the code page lacks sent as '?'.
#include "codepage.h"

#include <QTest>

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void toUnicode_data()
    {
        QTest::addColumn<QByteArray>("oem");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("CQ DX 599") << QStringLiteral("CQ DX 599");
        QTest::newRow("box drawing")
            << QByteArray("\xC9\xCD\xBB\xB3\xDB") << QStringLiteral("╔═╗│█");
        QTest::newRow("greek") << QByteArray("\xE0\xE1\xE2\xE3\xE4") << QStringLiteral("αßΓπΣ");
        QTest::newRow("accents") << QByteArray("\x81\x82\x9A") << QStringLiteral("üéÜ");
    }
    void toUnicode()
    {
        QFETCH(QByteArray, oem);
        QFETCH(QString, text);
        QCOMPARE(oemToUnicode(oem), text);
        QCOMPARE(unicodeToOem(text), oem);
    }

    void unmappableBecomesQuestionMark()
    {
        QCOMPARE(unicodeToOem(QStringLiteral("a€b✓")), QByteArray("a?b?"));
    }

    void controlCodesStayAsTheyAre()
    {
        const QByteArray controls("\a\r\n\x1A\x7F", 5);
        QCOMPARE(oemToUnicode(controls), QString::fromLatin1(controls));
        QCOMPARE(unicodeToOem(QString::fromLatin1(controls)), controls);
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
