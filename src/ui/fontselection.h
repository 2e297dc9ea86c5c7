#pragma once
// The terminal font at run time: loads it from [FONTS], hands it to the terminal, fills and reads
// the toolbar's face and size lists, and runs the font dialog. Owned by the desk.
#include "fonttable.h"
#include "terminalfont.h"

#include <QFont>
#include <QObject>
#include <QPointer>

class Settings;
class QComboBox;
class QWidget;

class FontSelection : public QObject
{
    Q_OBJECT
public:
    explicit FontSelection(Settings &settings, QObject *parent = nullptr);

    // Reads the nine [FONTS] keys and creates the current font.
    void load();
    // The terminal window; every new current font is handed to it.
    void setTarget(QWidget *terminal);
    void setLists(QComboBox *faces, QComboBox *sizes);

    void fillFontControls();
    // The operator chose a face or a size in a toolbar list: for this run only.
    void applyComboChoice();
    // The Fonts Selection command.
    void runDialog(QWidget *owner);
    // The dialog's OK: applies what changed against the font the dialog was offered, writes all
    // nine keys and shows the font in the lists.
    void applyChosen(const QFont &chosen, const QFont &offered);
    void releaseTable() { table_.clear(); }

    const FontDescription &description() const { return description_; }
    const QFont &font() const { return font_; }
    const FontTable &table() const { return table_; }
    // Vertical dots per inch of the terminal, by which sizes in points become pixels.
    int dpi() const;

private:
    void apply(const FontDescription &description);
    void showInLists();

    Settings &settings_;
    FontDescription description_;
    QFont font_;
    FontTable table_;
    QPointer<QWidget> target_;
    QPointer<QComboBox> faces_;
    QPointer<QComboBox> sizes_;
};
