// The terminal font: the [FONTS] keys, their mapping onto QFont, the toolbar lists' rule, the
// font dialog's write-back and the font table.
#include "desk.h"
#include "fontselection.h"
#include "fonttable.h"
#include "inifile.h"
#include "mainframe.h"
#include "terminalfont.h"
#include "toolbarcombobox.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <memory>

namespace {

FontDescription face(const char *name)
{
    FontDescription entry;
    entry.faceName = QString::fromLatin1(name);
    entry.weight = 400;
    return entry;
}

// "Courier New" when installed, otherwise the family this machine puts in its place.
QString courierOrNearest()
{
    if (QFontDatabase::hasFamily(QStringLiteral("Courier New")))
        return QStringLiteral("Courier New");
    return QFontInfo(QFont(QStringLiteral("Courier New"))).family();
}

} // namespace

class TestTerminalFont : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<IniFile> settings_;

    QByteArray fontsSection() const
    {
        QFile file(settings_->path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray content = file.readAll();
        const qsizetype start = content.indexOf("[FONTS]");
        return start < 0 ? QByteArray() : content.mid(start);
    }

private slots:
    void init()
    {
        QFile::remove(dir_.filePath(QStringLiteral("DORIVIDE.INI")));
        settings_ = std::make_unique<IniFile>(dir_.filePath(QStringLiteral("DORIVIDE.INI")));
    }

    void defaults()
    {
        const FontDescription font = terminalfont::read(*settings_);
        QCOMPARE(font.height, 8);
        QCOMPARE(font.width, 0);
        QCOMPARE(int(font.charSet), 255);
        QCOMPARE(font.faceName, QStringLiteral("TERMINAL GREEK 737 (437G)"));
        QCOMPARE(font.weight, 0);
        QCOMPARE(terminalfont::pointsFromHeight(font.height, 96), 6);
        // The face does not exist here: the platform's fixed-pitch face stands in.
        const QFont shown = terminalfont::toQFont(font);
        QCOMPARE(shown.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        QCOMPARE(shown.weight(), QFont::Normal);
    }

    void keysRoundTrip()
    {
        FontDescription font;
        font.height = -17;
        font.width = -7;
        font.charSet = 161;
        font.faceName = QStringLiteral("DejaVu Sans Mono");
        font.italic = 1;
        font.strikeOut = 1;
        font.underline = 0;
        font.weight = 700;
        font.escapement = 900;
        terminalfont::write(*settings_, font);
        QVERIFY(terminalfont::read(*settings_) == font);
        QCOMPARE(fontsSection(), QByteArray("[FONTS]\nHEIGHT=-17\nWIDTH=-7\nSET=161\n"
                                            "NAME=DejaVu Sans Mono\nITALIC=1\nSTRIKEOUT=1\n"
                                            "UNDERLINE=0\nBOLD=700\nESCAPEMENT=900\n"));
    }

    void bytesAreCut()
    {
        settings_->writeString("FONTS", "SET", "1023");
        settings_->writeString("FONTS", "ITALIC", "256");
        settings_->writeString("FONTS", "NAME", "A face name far longer than thirty characters");
        const FontDescription font = terminalfont::read(*settings_);
        QCOMPARE(int(font.charSet), 255);
        QCOMPARE(int(font.italic), 0);
        QCOMPARE(font.faceName.size(), 30);
    }

    // Numbers a damaged file may hold: the program starts with a usable terminal font, and the
    // size list shows a size, without signed overflow on the way.
    void outOfRangeNumbers_data()
    {
        QTest::addColumn<QByteArray>("height");
        QTest::addColumn<QByteArray>("width");
        QTest::addColumn<int>("expectedHeight");
        QTest::addColumn<int>("expectedWidth");
        const int defaultHeight = keys::FontHeight.defaultValue;
        QTest::newRow("height -2147483648")
            << QByteArray("-2147483648") << QByteArray("0") << defaultHeight << 0;
        QTest::newRow("height 1099511627776")
            << QByteArray("1099511627776") << QByteArray("0") << defaultHeight << 0;
        QTest::newRow("width -2147483648")
            << QByteArray("-14") << QByteArray("-2147483648") << -14 << 0;
        QTest::newRow("both just inside") << QByteArray("-512") << QByteArray("512") << -512 << 512;
        QTest::newRow("both just outside")
            << QByteArray("513") << QByteArray("-513") << defaultHeight << 0;
    }
    void outOfRangeNumbers()
    {
        QFETCH(QByteArray, height);
        QFETCH(QByteArray, width);
        QFETCH(int, expectedHeight);
        QFETCH(int, expectedWidth);
        settings_->writeString("FONTS", "HEIGHT", height);
        settings_->writeString("FONTS", "WIDTH", width);
        const FontDescription description = terminalfont::read(*settings_);
        QCOMPARE(description.height, expectedHeight);
        QCOMPARE(description.width, expectedWidth);
        for (const int raw : {INT_MIN, INT_MAX, -INT_MAX}) {
            FontDescription any = description;
            any.height = raw;
            any.width = raw;
            const QFont font = terminalfont::toQFont(any);
            QVERIFY(font.pixelSize() >= 1 && font.pixelSize() <= terminalfont::MaxPixels);
            QVERIFY(terminalfont::pointsFromHeight(raw, 96) <= terminalfont::MaxPixels);
        }

        MainFrame frame(*settings_);
        frame.setUp();
        frame.desk().fonts().fillFontControls();
        const QFont shown = frame.desk().terminalChild()->widget()->font();
        QVERIFY(shown.pixelSize() >= 1 && shown.pixelSize() <= terminalfont::MaxPixels);
        QCOMPARE(frame.sizeList()->currentText().toInt() > 0 ||
                     frame.sizeList()->placeholderText().toInt() > 0,
                 true);
    }

    void toQFont_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("qtWeight");
        QTest::newRow("character height 13") << -13 << 0 << 13 << int(QFont::Normal);
        QTest::newRow("bold") << -20 << 700 << 20 << int(QFont::Bold);
        QTest::newRow("normal 400") << -9 << 400 << 9 << int(QFont::Normal);
    }
    void toQFont()
    {
        QFETCH(int, height);
        QFETCH(int, weight);
        QFETCH(int, pixelSize);
        QFETCH(int, qtWeight);
        FontDescription description = face("DejaVu Sans Mono");
        description.height = height;
        description.weight = weight;
        description.underline = 1;
        const QFont font = terminalfont::toQFont(description);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(int(font.weight()), qtWeight);
        QVERIFY(font.underline());
        QVERIFY(!font.italic());
    }

    void cellHeightIncludesLeading()
    {
        FontDescription cell = face("DejaVu Sans Mono");
        cell.height = 20;
        FontDescription character = cell;
        character.height = -20;
        const QFont byCell = terminalfont::toQFont(cell);
        QVERIFY(byCell.pixelSize() < terminalfont::toQFont(character).pixelSize());
        QVERIFY(qAbs(QFontMetrics(byCell).height() - 20) <= 1);
    }

    void widthStretches()
    {
        FontDescription narrow = face("DejaVu Sans Mono");
        narrow.height = -20;
        FontDescription wide = narrow;
        narrow.width = -6;
        wide.width = -18;
        QVERIFY(terminalfont::toQFont(narrow).stretch() < terminalfont::toQFont(wide).stretch());
        QCOMPARE(terminalfont::toQFont(face("DejaVu Sans Mono")).stretch(), int(QFont::AnyStretch));
    }

    void comboChoice_data()
    {
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QString>("faceText");
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        const QString courier = courierOrNearest();
        QTest::newRow("courier 10")
            << QStringList{"Arial", courier} << courier << "10" << courier << -13 << -6;
        QTest::newRow("prefix: Arial first") << QStringList{"Arial", "Arial Black"} << "Arial"
                                             << "12"
                                             << "Arial" << -16 << -8;
        QTest::newRow("prefix: Arial Black first") << QStringList{"Arial Black", "Arial"} << "Arial"
                                                   << "12"
                                                   << "Arial Black" << -16 << -8;
        QTest::newRow("case matters, entry 0") << QStringList{"Fixed", "Courier"} << "courier"
                                               << "9"
                                               << "Fixed" << -12 << -6;
        QTest::newRow("empty size") << QStringList{"Fixed"} << "Fixed"
                                    << ""
                                    << "Fixed" << 0 << 0;
    }
    void comboChoice()
    {
        QFETCH(QStringList, table);
        QFETCH(QString, faceText);
        QFETCH(QString, sizeText);
        QFETCH(QString, face);
        QFETCH(int, height);
        QFETCH(int, width);
        QList<FontDescription> entries;
        for (const QString &name : table)
            entries << ::face(name.toLatin1().constData());
        FontDescription current = terminalfont::read(*settings_);
        current.italic = current.underline = current.strikeOut = 1;
        current.escapement = 450;
        const FontDescription chosen =
            terminalfont::comboChoice(entries, current, faceText, sizeText, 96);
        QCOMPARE(chosen.faceName, face);
        QCOMPARE(chosen.height, height);
        QCOMPARE(chosen.width, width);
        QCOMPARE(chosen.weight, 400);
        QCOMPARE(int(chosen.italic + chosen.underline + chosen.strikeOut), 0);
        QCOMPARE(chosen.escapement, 0);
    }

    void listsChooseWithoutWriting()
    {
        MainFrame frame(*settings_);
        frame.setUp();
        FontSelection &fonts = frame.desk().fonts();
        fonts.fillFontControls();
        QVERIFY(frame.faceList()->count() > 0);
        QCOMPARE(frame.sizeList()->count(), 18);
        QCOMPARE(frame.sizeList()->currentText(), QStringLiteral("6"));
        // The face really in use, not the stored name this machine lacks.
        QCOMPARE(frame.faceList()->currentText(), QFontInfo(fonts.font()).family());

        const QString courier = courierOrNearest();
        frame.faceList()->setCurrentIndex(frame.faceList()->findText(courier));
        frame.sizeList()->setCurrentIndex(frame.sizeList()->findText(QStringLiteral("10")));
        const int dpi = fonts.dpi();
        frame.desk().command(2500);
        QCOMPARE(fonts.description().faceName, courier);
        QCOMPARE(fonts.description().height, -qRound(10.0 * dpi / 72));
        QCOMPARE(frame.desk().terminalChild()->widget()->font(), fonts.font());
        QVERIFY(!QFile::exists(settings_->path()));
    }

    void dialogWritesAllNineKeys()
    {
        MainFrame frame(*settings_);
        frame.setUp();
        FontSelection &fonts = frame.desk().fonts();
        fonts.fillFontControls();
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPixelSize(15);
        chosen.setBold(true);
        chosen.setItalic(true);
        fonts.applyChosen(chosen);
        QCOMPARE(fontsSection(), QByteArray("[FONTS]\nHEIGHT=-15\nWIDTH=0\nSET=255\n"
                                            "NAME=DejaVu Sans Mono\nITALIC=1\nSTRIKEOUT=0\n"
                                            "UNDERLINE=0\nBOLD=700\nESCAPEMENT=0\n"));
        QCOMPARE(frame.desk().terminalChild()->widget()->font().pixelSize(), 15);
        QCOMPARE(frame.faceList()->currentText(), QStringLiteral("DejaVu Sans Mono"));
        // The next start uses it.
        QVERIFY(terminalfont::read(*settings_) == fonts.description());
    }

    void tableHoldsAtMost500AndIsShared()
    {
        QStringList families;
        for (int i = 0; i < 600; ++i)
            families << QStringLiteral("Face %1").arg(i);
        FontTable table;
        table.acquire(families);
        QCOMPARE(table.entries().size(), 500);
        QCOMPARE(table.entries().last().faceName, QStringLiteral("Face 499"));
        table.acquire({QStringLiteral("other")});
        QCOMPARE(table.entries().size(), 500);
        table.release();
        QCOMPARE(table.entries().size(), 500);
        table.release();
        QVERIFY(table.entries().isEmpty());
    }
};

QTEST_MAIN(TestTerminalFont)
#include "tst_terminalfont.moc"
