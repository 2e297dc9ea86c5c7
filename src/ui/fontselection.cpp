/*
 * Holds the terminal font both as a description and as the QFont built from it. Loading, a toolbar
 * list choice and the dialog's OK each replace both, and hand the font to the target widget when
 * one is set. The toolbar lists are filled from the font table and show the font in use; when no
 * entry matches, it is read back through their placeholder. Only the dialog path writes the
 * settings.
 */
#include "fontselection.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QWidget>

namespace {

// The point sizes the size list offers.
const char *const SizeList[] = {"6",  "7",  "8",  "9",  "10", "11", "12", "14", "16",
                                "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// Selects the entry with this text, or, when the list has none, shows the text as the list's
// placeholder so the operator still sees what is in use.
void showText(QComboBox *list, const QString &text)
{
    if (!list)
        return;
    // The placeholder is set every time; findText gives -1 for a missing text, which clears the
    // selection so the placeholder shows instead.
    list->setPlaceholderText(text);
    list->setCurrentIndex(list->findText(text));
}

QString shownText(const QComboBox *list)
{
    if (!list)
        return {};
    // With no entry selected, the placeholder that showText left stands for the value in use.
    return list->currentIndex() >= 0 ? list->currentText() : list->placeholderText();
}

} // namespace

FontSelection::FontSelection(Settings &settings, QObject *parent)
    : QObject(parent), settings_(settings)
{
}

void FontSelection::load()
{
    description_ = terminalfont::read(settings_);
    font_ = terminalfont::toQFont(description_);
    if (target_)
        target_->setFont(font_);
}

void FontSelection::setTarget(QWidget *terminal)
{
    target_ = terminal;
    if (target_)
        target_->setFont(font_);
}

void FontSelection::setLists(QComboBox *faces, QComboBox *sizes)
{
    faces_ = faces;
    sizes_ = sizes;
}

int FontSelection::dpi() const
{
    // Without a terminal, 96 dots per inch is assumed.
    return target_ ? target_->logicalDpiY() : 96;
}

void FontSelection::fillFontControls()
{
    table_.fill(QFontDatabase::families());
    if (faces_) {
        for (const FontDescription &entry : table_.entries())
            faces_->addItem(entry.faceName);
        // The faces are sorted by name after adding, whatever order the table holds them in.
        faces_->model()->sort(0);
    }
    if (sizes_) {
        for (const char *size : SizeList)
            sizes_->addItem(QString::fromLatin1(size));
    }
    showInLists();
}

void FontSelection::applyComboChoice()
{
    // An untouched list passes on its placeholder, so a change of size alone keeps the face in
    // use, and the other way round.
    apply(terminalfont::comboChoice(table_.entries(), description_, shownText(faces_),
                                    shownText(sizes_), dpi()));
}

void FontSelection::runDialog(QWidget *owner)
{
    bool ok = false;
    const QFont offered = terminalfont::dialogFont(font_);
    const QFont chosen = QFontDialog::getFont(&ok, offered, owner);
    // Cancel leaves the font, the lists and the settings as they were.
    if (ok)
        applyChosen(chosen, offered);
}

void FontSelection::applyChosen(const QFont &chosen, const QFont &offered)
{
    const FontDescription description =
        terminalfont::fromChosen(chosen, offered, description_, dpi());
    apply(description);
    // Written only after apply, so the stored keys describe the font now in use.
    terminalfont::write(settings_, description);
    showInLists();
}

void FontSelection::apply(const FontDescription &description)
{
    description_ = description;
    font_ = terminalfont::toQFont(description_);
    if (target_)
        target_->setFont(font_);
}

void FontSelection::showInLists()
{
    // The face really drawn, which differs from the stored name when this machine lacks it.
    showText(faces_, QFontInfo(font_).family());
    // Height 0 is the desktop's own size, which only the font itself knows.
    const int points = description_.height != 0
                           ? terminalfont::pointsFromHeight(description_.height, dpi())
                           : QFontInfo(font_).pointSize();
    showText(sizes_, QString::number(points));
}
