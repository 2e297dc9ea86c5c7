#pragma once
// One page of the Properties sheet. The sheet sets a page up the first time its tab is shown and,
// when the operator confirms with OK, stores every page that was shown, in tab order; a page never
// shown keeps the file's values. A new page implements the three operations (and refusal() when
// some values must not be stored) and is added to the sheet; no other page changes.
#include "windowtexts.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <span>

class Settings;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
struct StringKey;

class PropertiesPage : public QWidget
{
    Q_OBJECT
public:
    explicit PropertiesPage(Settings &settings, QWidget *parent = nullptr);

    // The caption of the page's tab.
    virtual QString title() const = 0;
    // Writes the page's fields to the settings file. Only called when displayed() is true.
    virtual void store() = 0;
    bool displayed() const { return displayed_; }
    // Why the page's fields cannot be stored as they are, and the field to mend; nothing when they
    // can. The sheet asks every shown page before any page stores, so a refused OK stores nothing.
    struct Refusal {
        QString text;
        QWidget *field = nullptr;
    };
    virtual std::optional<Refusal> refusal() const { return std::nullopt; }
    // Tall enough for the wrapped notes at the page's narrowest: the tabs do not pass the height
    // a width needs on to the sheet, which would otherwise squeeze the other rows at large fonts.
    QSize minimumSizeHint() const override;

protected:
    // Fills the fields from the settings file; runs once, when the page is first shown.
    virtual void setUpPage() = 0;
    void showEvent(QShowEvent *event) override;

    // A text of the program's (or a name from a list it reads) as the page shows it.
    static QString latin1(QByteArrayView text);
    // A field's label; its shortcut letter takes the focus to the field.
    static QLabel *labelFor(const char *text, QWidget *field);

    // A field filled with a key's value, and a field's text written as a key's value (cut to what
    // the key's readers keep).
    void showValue(QLineEdit *field, const StringKey &key) const;
    void storeText(const StringKey &key, const QString &text);
    // A field's text as the key's value, cut to what the key's readers keep.
    static QByteArray valueFor(const StringKey &key, const QString &text);
    // A field that accepts no more than the key's readers keep.
    static void limitTo(QLineEdit *field, const StringKey &key, bool capitals = false);

    // A group box with its note on top, word-wrapped across the two columns of the group's grid;
    // the rows below are the page's to fill.
    QGroupBox *noteGroup(const char *caption, const char *note);
    static QGridLayout *gridOf(QGroupBox *group);
    // What Browse starts from: the script and beacon fields open an empty chooser, a field that
    // names a file the program reads opens the chooser at that file.
    enum class Browse { FromNothing, FromField };
    // Puts a path field and its Browse button on the next row of a note group. Browse runs the file
    // chooser with the filters; the chosen path goes into the field, and a chooser closed without
    // a choice leaves the field as it was.
    void addFileRow(QGroupBox *group, QLineEdit *field, const char *chooserTitle,
                    const QString &browseName, Browse from = Browse::FromNothing,
                    std::span<const char *const> filters = windowtexts::ChooserFilters);

    Settings &settings_;

private:
    bool displayed_ = false;
};
