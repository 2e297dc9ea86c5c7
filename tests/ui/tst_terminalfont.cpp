// The terminal font: the [FONTS] keys, their mapping onto QFont, the toolbar lists' rule, the
// font dialog's write-back and the font table.
#include "desk.h"
#include "fontselection.h"
#include "fonttable.h"
#include "inifile.h"
#include "mainframe.h"
#include "settle.h"
#include "terminalfont.h"
#include "terminalwindow.h"
#include "textpane.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <climits>
#include <memory>

namespace {

// Builds a table entry with the given Latin-1 name and weight 400, leaving every other field at
// FontDescription's defaults; comboChoice expects that weight back in whatever entry it picks.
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
    // QFontInfo reports the family the font matcher really resolves the request to, so the name
    // returned can be found in a list of installed families.
    return QFontInfo(QFont(QStringLiteral("Courier New"))).family();
}

} // namespace

// Each private slot runs after init() has given it a fresh settings object, whose file lives in
// the one temporary directory shared by all slots.
class TestTerminalFont : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // Recreated by init() for every test, so no test sees keys another test wrote.
    std::unique_ptr<IniFile> settings_;

    // Returns the raw bytes from the "[FONTS]" header to the end of the file, or an empty array
    // when the file cannot be opened or has no such section.
    QByteArray fontsSection() const
    {
        QFile file(settings_->path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray content = file.readAll();
        const qsizetype start = content.indexOf("[FONTS]");
        // mid(start) also keeps anything after the section, so the exact comparisons below only
        // match when [FONTS] is the file's last section.
        return start < 0 ? QByteArray() : content.mid(start);
    }
    // Starts the settings file with the given [FONTS] lines (none: no section at all).
    void writeFontsSection(const QByteArray &lines)
    {
        // With no lines the file stays absent, because init() removed it; that is the "no section"
        // case.
        if (lines.isEmpty())
            return;
        QFile file(settings_->path());
        // On failure QVERIFY returns only from this helper, so the calling test goes on with no
        // file written.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Every caller writes this before constructing MainFrame, so the frame's setUp() reads
        // these keys.
        file.write("[FONTS]\n" + lines);
    }

private slots:
    void init()
    {
        // Removing the file first means that any file existing later was written during the test;
        // listsChooseWithoutWriting checks exactly that.
        QFile::remove(dir_.filePath(QStringLiteral("DORIVIDE.INI")));
        settings_ = std::make_unique<IniFile>(dir_.filePath(QStringLiteral("DORIVIDE.INI")));
    }

    void defaults()
    {
        // With no file at all, read() is expected to give height and width 0, SET 255, this face
        // name and weight 0.
        const FontDescription font = terminalfont::read(*settings_);
        QCOMPARE(font.height, 0); // the desktop's size
        QCOMPARE(font.width, 0);
        QCOMPARE(int(font.charSet), 255);
        QCOMPARE(font.faceName, QStringLiteral("TERMINAL GREEK 737 (437G)"));
        QCOMPARE(font.weight, 0);
        // The face does not exist here: the platform's fixed-pitch face stands in, at its size.
        const QFont shown = terminalfont::toQFont(font);
        // With height 0 and an uninstalled face, toQFont is expected to take both the family and
        // the point size of the platform's fixed-pitch font.
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QCOMPARE(shown.family(), desktop.family());
        QCOMPARE(shown.pointSizeF(), desktop.pointSizeF());
        // A stored weight of 0 maps to QFont::Normal, the same as 400 in toQFont_data.
        QCOMPARE(shown.weight(), QFont::Normal);
    }

    // write() followed by read() must give an equal description, and the nine keys must appear in
    // this fixed order; the weight is stored under BOLD.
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

    // SET and ITALIC hold a byte each: 1023 is expected to come back as 255 and 256 as 0, their
    // low eight bits. NAME keeps at most 30 characters.
    void bytesAreCut()
    {
        settings_->writeString("FONTS", "SET", "1023");
        settings_->writeString("FONTS", "ITALIC", "256");
        settings_->writeString("FONTS", "NAME", "A face name far longer than thirty characters");
        const FontDescription font = terminalfont::read(*settings_);
        QCOMPARE(int(font.charSet), 255);
        QCOMPARE(int(font.italic), 0);
        // The 45-character name is expected to be cut to its first 30 characters.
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
        const int defaultHeight = 0; // [FONTS] HEIGHT when the file has none
        // INT_MIN lies outside the accepted range, so HEIGHT falls back to its default.
        QTest::newRow("height -2147483648")
            << QByteArray("-2147483648") << QByteArray("0") << defaultHeight << 0;
        // A number too large for an int falls back to the default, like any other unusable HEIGHT.
        QTest::newRow("height 1099511627776")
            << QByteArray("1099511627776") << QByteArray("0") << defaultHeight << 0;
        // Only WIDTH is damaged here, and the valid HEIGHT of -14 is kept, so each key falls back
        // on its own.
        QTest::newRow("width -2147483648")
            << QByteArray("-14") << QByteArray("-2147483648") << -14 << 0;
        // A magnitude of 512 is still accepted for both keys.
        QTest::newRow("both just inside") << QByteArray("-512") << QByteArray("512") << -512 << 512;
        // 513 and -513 are both rejected, so the bound is the same on the positive and the
        // negative side.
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
        // These raw values go straight into toQFont and pointsFromHeight without passing read()'s
        // range check, so both must bound their results themselves. -INT_MAX is the most negative
        // value whose negation still fits in an int; INT_MIN is the one whose negation does not.
        for (const int raw : {INT_MIN, INT_MAX, -INT_MAX}) {
            FontDescription any = description;
            any.height = raw;
            any.width = raw;
            // The size may be the desktop's, in points: what is drawn is what counts.
            const int drawn = QFontInfo(terminalfont::toQFont(any)).pixelSize();
            // QFontInfo gives the pixel size the engine actually resolved, so the bound holds even
            // when toQFont sets a point size instead of pixels.
            QVERIFY(drawn >= 1 && drawn <= terminalfont::MaxPixels);
            // 96 is the dpi passed to the conversion; the result must stay within MaxPixels for
            // every raw height.
            QVERIFY(terminalfont::pointsFromHeight(raw, 96) <= terminalfont::MaxPixels);
        }

        // A full frame built from the damaged file must also come up with a usable terminal font
        // and a size in the toolbar.
        MainFrame frame(*settings_);
        frame.setUp();
        frame.desk().fonts().fillFontControls();
        const int shown = QFontInfo(frame.desk().terminalChild()->widget()->font()).pixelSize();
        QVERIFY(shown >= 1 && shown <= terminalfont::MaxPixels);
        // The size may be shown only as placeholder text rather than as a selected entry; either
        // way it must be a positive number.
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
        // A negative height is a character height: -13 gives a pixel size of 13.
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
        // face() sets weight 400, which each row overwrites.
        FontDescription description = face("DejaVu Sans Mono");
        description.height = height;
        description.weight = weight;
        // Underline is set and italic is left off to check that the style flags are carried over
        // one by one.
        description.underline = 1;
        const QFont font = terminalfont::toQFont(description);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(int(font.weight()), qtWeight);
        QVERIFY(font.underline());
        QVERIFY(!font.italic());
    }

    // A positive height is a cell height that includes leading: the pixel size comes out smaller
    // than for -20, and QFontMetrics::height() of the result is expected within 1 pixel of 20.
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

    // The width is expected to become QFont stretch: a larger magnitude gives a larger stretch,
    // and width 0 leaves AnyStretch.
    void widthStretches()
    {
        FontDescription narrow = face("DejaVu Sans Mono");
        narrow.height = -20;
        // wide is copied before narrow.width is set, so the two differ only in width, both at
        // height -20.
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
        QTest::addColumn<int>("currentHeight");
        QTest::addColumn<int>("currentWidth"); // a width the file asks for; 0: natural
        const QString courier = courierOrNearest();
        // 10 points at 96 dpi: -qRound(10 * 96 / 72) = -qRound(13.33) = -13.
        QTest::newRow("courier 10")
            << QStringList{"Arial", courier} << courier << "10" << courier << -13 << 0 << 0 << 0;
        // The first table entry whose name starts with the typed text wins, even over an exact
        // match further down, so the table's order decides between Arial and Arial Black; 12
        // points gives -16.
        QTest::newRow("prefix: Arial first") << QStringList{"Arial", "Arial Black"} << "Arial"
                                             << "12"
                                             << "Arial" << -16 << 0 << 0 << 0;
        QTest::newRow("prefix: Arial Black first") << QStringList{"Arial Black", "Arial"} << "Arial"
                                                   << "12"
                                                   << "Arial Black" << -16 << 0 << 0 << 0;
        // Matching is case-sensitive: "courier" matches no entry and falls back to entry 0; 9
        // points gives -12.
        QTest::newRow("case matters, entry 0") << QStringList{"Fixed", "Courier"} << "courier"
                                               << "9"
                                               << "Fixed" << -12 << 0 << 0 << 0;
        // An empty size text yields height 0, the default size.
        QTest::newRow("empty size") << QStringList{"Fixed"} << "Fixed"
                                    << ""
                                    << "Fixed" << 0 << 0 << 0 << 0;
        // The asked width keeps its ratio to the height: qRound(-4 * -16 / -10) = qRound(-6.4) =
        // -6.
        QTest::newRow("asked width keeps its proportion") << QStringList{"Fixed"} << "Fixed"
                                                          << "12"
                                                          << "Fixed" << -16 << -6 << -10 << -4;
        // The ratio is taken to a cell height, signs included: qRound(-6 * -16 / 16) = 6.
        QTest::newRow("asked width of a cell height") << QStringList{"Fixed"} << "Fixed"
                                                      << "12"
                                                      << "Fixed" << -16 << 6 << 16 << -6;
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
        QFETCH(int, currentHeight);
        QFETCH(int, currentWidth);
        FontDescription current = terminalfont::read(*settings_);
        current.height = currentHeight;
        current.width = currentWidth;
        // Italic, underline, strikeout and escapement are set on the current font so that the
        // checks below show comboChoice drops all of them.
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
        // settle() runs before fillFontControls, as in every frame test here.
        settle(frame.desk());
        FontSelection &fonts = frame.desk().fonts();
        fonts.fillFontControls();
        QVERIFY(frame.faceList()->count() > 0);
        // The size list is expected to hold 18 sizes.
        QCOMPARE(frame.sizeList()->count(), 18);
        // The size shown is the point size the engine resolved, not the stored height.
        QCOMPARE(frame.sizeList()->currentText(),
                 QString::number(QFontInfo(fonts.font()).pointSize()));
        // The face really in use, not the stored name this machine lacks.
        QCOMPARE(frame.faceList()->currentText(), QFontInfo(fonts.font()).family());

        const QString courier = courierOrNearest();
        frame.faceList()->setCurrentIndex(frame.faceList()->findText(courier));
        frame.sizeList()->setCurrentIndex(frame.sizeList()->findText(QStringLiteral("10")));
        // Heights are converted from points with the selection's own dpi, so the expected value is
        // derived from it.
        const int dpi = fonts.dpi();
        // Only the face list's activated signal is emitted, yet the size 10 chosen above is still
        // applied, so the handler reads both lists.
        emit frame.faceList()->activated(frame.faceList()->currentIndex());
        QCOMPARE(fonts.description().faceName, courier);
        // At 96 dpi this is -13.
        QCOMPARE(fonts.description().height, -qRound(10.0 * dpi / 72));
        QCOMPARE(frame.desk().terminalChild()->widget()->font(), fonts.font());
        // Choosing from the toolbar changes the description and the terminal font but creates no
        // settings file.
        QVERIFY(!QFile::exists(settings_->path()));
    }

    void dialogWritesAllNineKeys()
    {
        MainFrame frame(*settings_);
        frame.setUp();
        settle(frame.desk());
        FontSelection &fonts = frame.desk().fonts();
        fonts.fillFontControls();
        // A face that is never the desktop's fixed font, so the choice is a change on any machine.
        QFont chosen(QStringLiteral("DejaVu Serif"));
        // A pixel size of 15 becomes HEIGHT=-15 and bold becomes BOLD=700; WIDTH, SET and
        // ESCAPEMENT take their defaults 0, 255 and 0.
        chosen.setPixelSize(15);
        chosen.setBold(true);
        chosen.setItalic(true);
        // Makes sure the chosen family differs from the one the dialog would open with, so
        // applyChosen sees a change.
        QVERIFY(terminalfont::dialogFont(fonts.font()).family() != chosen.family());
        // applyChosen is given both the chosen font and the font the dialog started from.
        fonts.applyChosen(chosen, terminalfont::dialogFont(fonts.font()));
        QCOMPARE(fontsSection(), QByteArray("[FONTS]\nHEIGHT=-15\nWIDTH=0\nSET=255\n"
                                            "NAME=DejaVu Serif\nITALIC=1\nSTRIKEOUT=0\n"
                                            "UNDERLINE=0\nBOLD=700\nESCAPEMENT=0\n"));
        QCOMPARE(frame.desk().terminalChild()->widget()->font().pixelSize(), 15);
        QCOMPARE(frame.faceList()->currentText(), QStringLiteral("DejaVu Serif"));
        // The next start uses it.
        QVERIFY(terminalfont::read(*settings_) == fonts.description());
    }

    // Fonts > Selection, then OK without touching anything: the dialog must start from the
    // terminal's font exactly, and neither the terminal nor the [FONTS] keys may change.
    void dialogOkWithoutChangeChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("fonts");
        // An empty array makes writeFontsSection leave the file absent.
        QTest::newRow("no [FONTS] section") << QByteArray();
        QTest::newRow("DejaVu Sans Mono, 13 pixels")
            << QByteArray("HEIGHT=-13\nNAME=DejaVu Sans Mono\n");
        QTest::newRow("bold, 20-pixel cell")
            << QByteArray("HEIGHT=20\nNAME=DejaVu Sans Mono\nBOLD=700\n");
        QTest::newRow("italic, underlined")
            << QByteArray("HEIGHT=-15\nNAME=DejaVu Sans Mono\nITALIC=1\nUNDERLINE=1\n");
    }
    void dialogOkWithoutChangeChangesNothing()
    {
        QFETCH(QByteArray, fonts);
        writeFontsSection(fonts);
        MainFrame frame(*settings_);
        frame.setUp();
        settle(frame.desk());
        // The frame is shown so that the dialog opened below becomes the active modal widget.
        frame.show();
        FontSelection &fonts_ = frame.desk().fonts();
        fonts_.fillFontControls();
        const FontDescription before = fonts_.description();
        QWidget *terminal = frame.desk().terminalChild()->widget();
        const QFontInfo shownBefore(terminal->font());

        QString dialogFamily;
        bool dialogSeen = false;
        // A zero-delay timer fires inside the dialog's own event loop after trigger() has opened
        // it. The lambda records the family the dialog starts on and presses OK; with no active
        // QFontDialog it returns, and dialogSeen stays false.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialogSeen = true;
            dialogFamily = dialog->currentFont().family();
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        // The checks below rely on trigger() returning only after the dialog has closed.
        frame.desk().actions().fontsSelection->trigger();
        QVERIFY(dialogSeen);
        // The dialog must start on the family actually drawn, not on a stored name this machine
        // lacks.
        QCOMPARE(dialogFamily, shownBefore.family());

        const QFontInfo shownAfter(terminal->font());
        QCOMPARE(shownAfter.family(), shownBefore.family());
        QCOMPARE(shownAfter.pixelSize(), shownBefore.pixelSize());
        QCOMPARE(shownAfter.italic(), shownBefore.italic());
        QCOMPARE(shownAfter.weight(), shownBefore.weight());
        QCOMPARE(terminal->font().underline(), shownBefore.underline());
        QVERIFY(fonts_.description() == before);
        // What OK wrote describes the same font: the next start looks the same.
        QVERIFY(QFile::exists(settings_->path()));
        const FontDescription written = terminalfont::read(*settings_);
        QCOMPARE(written.faceName, before.faceName);
        QCOMPARE(written.height, before.height);
        QCOMPARE(written.weight, before.weight);
        QCOMPARE(int(written.italic), int(before.italic));
        QCOMPARE(int(written.underline), int(before.underline));
    }

    // What the operator changes in the dialog is taken over, and only that.
    void dialogTakesOverAChange()
    {
        // UNDERLINE and ESCAPEMENT come only from the file; the checks below expect both to
        // survive the dialog.
        writeFontsSection("HEIGHT=-13\nNAME=DejaVu Sans Mono\nUNDERLINE=1\nESCAPEMENT=900\n");
        MainFrame frame(*settings_);
        frame.setUp();
        settle(frame.desk());
        frame.show();
        FontSelection &selection = frame.desk().fonts();
        QString styleShown;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QFont changed = dialog->currentFont();
            styleShown = changed.styleName();
            // The change made in the dialog is a Bold style and 14 points; everything else is left
            // as the dialog opened.
            changed.setStyleName(QStringLiteral("Bold"));
            changed.setPointSize(14);
            dialog->setCurrentFont(changed);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        frame.desk().actions().fontsSelection->trigger();
        // The dialog is expected to open on this face's regular style, which this face names Book.
        QCOMPARE(styleShown, QStringLiteral("Book"));
        const FontDescription chosen = selection.description();
        QCOMPARE(chosen.faceName, QStringLiteral("DejaVu Sans Mono"));
        // 14 points at 96 dpi: -qRound(18.67) = -19.
        QCOMPARE(chosen.height, -qRound(14.0 * selection.dpi() / 72));
        QCOMPARE(chosen.weight, 700);
        QCOMPARE(int(chosen.italic), 0);
        QCOMPARE(int(chosen.underline), 1);
        QCOMPARE(chosen.escapement, 900);
        const QFontInfo shown(frame.desk().terminal()->text().font());
        QCOMPARE(shown.weight(), int(QFont::Bold));
        QVERIFY(!shown.italic());
        // The pixel size drawn equals the magnitude of the negative character height.
        QCOMPARE(shown.pixelSize(), -chosen.height);
        QVERIFY(terminalfont::read(*settings_) == chosen);
    }

    // With no [FONTS] section the terminal reads like the desktop's fixed-pitch font at its
    // normal size; a file that names a size keeps exactly that size.
    void defaultFontIsReadableAndAStoredSizeIsKept_data()
    {
        QTest::addColumn<QByteArray>("fonts");
        QTest::addColumn<int>("pixelSize"); // 0: the desktop's fixed-pitch size
        // 0 here means the expected size is the desktop fixed-pitch font's, checked in the first
        // branch below.
        QTest::newRow("no [FONTS] section") << QByteArray() << 0;
        QTest::newRow("HEIGHT=-20") << QByteArray("HEIGHT=-20\nNAME=DejaVu Sans Mono\n") << 20;
        QTest::newRow("HEIGHT=-9 on its own") << QByteArray("HEIGHT=-9\n") << 9;
    }
    void defaultFontIsReadableAndAStoredSizeIsKept()
    {
        QFETCH(QByteArray, fonts);
        QFETCH(int, pixelSize);
        writeFontsSection(fonts);
        MainFrame frame(*settings_);
        frame.setUp();
        settle(frame.desk());
        frame.desk().fonts().fillFontControls();
        const QFont shown = frame.desk().terminal()->text().font();
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        if (pixelSize == 0) {
            QCOMPARE(QFontInfo(shown).pixelSize(), QFontInfo(desktop).pixelSize());
            // The desktop-sized default must be at least 11 pixels high.
            QVERIFY(QFontInfo(shown).pixelSize() >= 11);
            // Equal advances for 'i' and 'M' show that the face drawn is fixed-pitch.
            QCOMPARE(QFontMetrics(shown).horizontalAdvance(QLatin1Char('i')),
                     QFontMetrics(shown).horizontalAdvance(QLatin1Char('M')));
            QCOMPARE(frame.sizeList()->currentText(),
                     QString::number(QFontInfo(desktop).pointSize()));
        } else {
            QCOMPARE(QFontInfo(shown).pixelSize(), pixelSize);
        }
    }

    // A size chosen in the toolbar keeps the face's own proportions; only a width the file asks
    // for is kept, in proportion to the new size.
    void sizeListKeepsTheNaturalWidth_data()
    {
        QTest::addColumn<QByteArray>("fonts");
        QTest::addColumn<int>("askedWidth"); // from the file; 0: none
        QTest::addColumn<int>("askedHeight");
        QTest::newRow("no width asked")
            << QByteArray("HEIGHT=-13\nNAME=DejaVu Sans Mono\n") << 0 << -13;
        QTest::newRow("width asked")
            << QByteArray("HEIGHT=-10\nWIDTH=-4\nNAME=DejaVu Sans Mono\n") << -4 << -10;
    }
    void sizeListKeepsTheNaturalWidth()
    {
        QFETCH(QByteArray, fonts);
        QFETCH(int, askedWidth);
        QFETCH(int, askedHeight);
        writeFontsSection(fonts);
        MainFrame frame(*settings_);
        frame.setUp();
        settle(frame.desk());
        FontSelection &selection = frame.desk().fonts();
        selection.fillFontControls();
        QComboBox *sizes = frame.sizeList();
        const int at = sizes->findText(QStringLiteral("16"));
        sizes->setCurrentIndex(at);
        // setCurrentIndex() does not emit activated(), so the test emits it as a user's choice
        // would.
        emit sizes->activated(at);
        const int height = selection.description().height;
        // 16 points at 96 dpi: -qRound(21.33) = -21.
        QCOMPARE(height, -qRound(16.0 * selection.dpi() / 72));
        const QFont shown = frame.desk().terminal()->text().font();
        if (askedWidth == 0) {
            QCOMPARE(selection.description().width, 0);
            QCOMPARE(shown.stretch(), int(QFont::AnyStretch));
            // The same face at the same pixel size with no stretch sets the natural advance that
            // the shown font must match.
            QFont natural(QStringLiteral("DejaVu Sans Mono"));
            natural.setPixelSize(-height);
            QCOMPARE(QFontMetrics(shown).horizontalAdvance(QLatin1Char('M')),
                     QFontMetrics(natural).horizontalAdvance(QLatin1Char('M')));
        } else {
            // At 96 dpi: qRound(-4 * -21 / -10) = qRound(-8.4) = -8.
            QCOMPARE(selection.description().width,
                     qRound(double(askedWidth) * height / askedHeight));
            QVERIFY(shown.stretch() != int(QFont::AnyStretch));
        }
    }

    // fill() keeps the first 500 families in their given order, a second fill() replaces the
    // entries rather than adding to them, and clear() empties the table.
    void tableHoldsAtMost500()
    {
        QStringList families;
        for (int i = 0; i < 600; ++i)
            families << QStringLiteral("Face %1").arg(i);
        FontTable table;
        table.fill(families);
        QCOMPARE(table.entries().size(), 500);
        QCOMPARE(table.entries().last().faceName, QStringLiteral("Face 499"));
        table.fill(families); // filled again, not doubled
        QCOMPARE(table.entries().size(), 500);
        table.clear();
        QVERIFY(table.entries().isEmpty());
    }
};

// Creates the application object and runs every private slot, each one preceded by init().
QTEST_MAIN(TestTerminalFont)
#include "tst_terminalfont.moc"
