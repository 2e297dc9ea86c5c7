#include "scriptspage.h"

#include "scriptline.h"
#include "settings.h"
#include "windowtexts.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

ScriptsPage::ScriptsPage(Settings &settings, QWidget *parent) : PropertiesPage(settings, parent)
{
    auto *layout = new QVBoxLayout(this);
    connect_ = addScriptGroup(layout, windowtexts::ConnectFileGroup, windowtexts::ConnectFileNote,
                              windowtexts::ScriptStartTitle, "connectScript");
    disconnect_ =
        addScriptGroup(layout, windowtexts::DisconnectFileGroup, windowtexts::DisconnectFileNote,
                       windowtexts::ScriptEndTitle, "disconnectScript");
    layout->addStretch();
}

// A group with its note, the path field and its Browse button ("browse" and the field's name).
QLineEdit *ScriptsPage::addScriptGroup(QVBoxLayout *layout, const char *caption, const char *note,
                                       const char *chooserTitle, const char *fieldName)
{
    QGroupBox *group = noteGroup(caption, note);
    auto *field = new QLineEdit(latin1(windowtexts::NoScriptShown), group);
    const QString name = latin1(fieldName);
    field->setObjectName(name);
    limitTo(field, keys::ScriptConnect);
    addFileRow(group, field, chooserTitle,
               QStringLiteral("browse") + name.front().toUpper() + name.mid(1));
    layout->addWidget(group);
    return field;
}

QString ScriptsPage::title() const
{
    return latin1(windowtexts::ScriptsPageTitle);
}

void ScriptsPage::setUpPage()
{
    for (const auto &[field, key] :
         {std::pair{connect_, &keys::ScriptConnect}, {disconnect_, &keys::ScriptDConnect}}) {
        // A setting that names no script: the field says so.
        if (script::namesNoScript(settings_.read(*key)))
            field->setText(latin1(windowtexts::NoScriptShown));
        else
            showValue(field, *key);
        shown_[field] = field->text();
    }
}

void ScriptsPage::store()
{
    for (const auto &[field, key] :
         {std::pair{connect_, &keys::ScriptConnect}, {disconnect_, &keys::ScriptDConnect}}) {
        // A field the operator left as it was shown keeps the file's value: "(NOTHING)" only
        // says that there is no script, and stored it would name a file to run.
        if (field->text() != shown_.value(field))
            storeText(*key, field->text());
    }
}
