#pragma once
// The Properties sheet: a modal dialog captioned with the program's name, one tab per page, OK,
// Cancel and a greyed Apply. OK stores every page that was shown, in tab order, and closes, unless
// a shown page refuses what it holds: then the sheet says why and stays open, and nothing is
// stored. Cancel and the close box store nothing. Built anew by the desk for each Properties
// command, which then reloads what changed.
#include <QDialog>
#include <QList>

class PropertiesPage;
class QDialogButtonBox;
class QTabWidget;

class PropertiesSheet : public QDialog
{
    Q_OBJECT
public:
    explicit PropertiesSheet(QWidget *parent = nullptr);

    // Adds a page as the next tab; the sheet owns it.
    void addPage(PropertiesPage *page);
    const QList<PropertiesPage *> &pages() const { return pages_; }
    QTabWidget &tabs() { return *tabs_; }
    QDialogButtonBox &buttons() { return *buttons_; }

    void accept() override;

private:
    QTabWidget *tabs_;
    QDialogButtonBox *buttons_;
    QList<PropertiesPage *> pages_;
};
