/*
 * Base of the Properties pages. Filling the fields is put off until the page is first shown. It
 * offers helpers that build captioned groups with a note row, buddy labels, length-limited fields
 * and file rows with a Browse button. Other helpers move text between fields and Settings in the
 * local 8-bit encoding, cut to each key's buffer size.
 */
#include "propertiespage.h"

#include "fieldvalidator.h"
#include "filechooser.h"
#include "settings.h"
#include "windowtexts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

PropertiesPage::PropertiesPage(Settings &settings, QWidget *parent)
    : QWidget(parent), settings_(settings)
{
}

void PropertiesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // setUpPage runs only on the first show, so going back to a page keeps what the operator
    // typed.
    if (displayed_)
        return;
    displayed_ = true;
    setUpPage();
}

QSize PropertiesPage::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    // With a height-for-width layout, such as wrapped notes, the plain hint can be too short, so
    // the height needed at the minimum width is taken instead.
    if (layout() && layout()->hasHeightForWidth())
        size.setHeight(qMax(size.height(), layout()->totalHeightForWidth(size.width())));
    return size;
}

QString PropertiesPage::latin1(QByteArrayView text)
{
    return QString::fromLatin1(text);
}

QLabel *PropertiesPage::labelFor(const char *text, QWidget *field)
{
    auto *label = new QLabel(latin1(text));
    label->setBuddy(field);
    return label;
}

void PropertiesPage::showValue(QLineEdit *field, const StringKey &key) const
{
    field->setText(QString::fromLocal8Bit(settings_.read(key)));
}

void PropertiesPage::storeText(const StringKey &key, const QString &text)
{
    settings_.write(key, valueFor(key, text));
}

QByteArray PropertiesPage::valueFor(const StringKey &key, const QString &text)
{
    // Encoded in the local 8-bit form that showValue decodes, then given to cutToBuffer with the
    // key's bufferSize.
    return cutToBuffer(text.toLocal8Bit(), key.bufferSize);
}

void PropertiesPage::limitTo(QLineEdit *field, const StringKey &key, bool capitals)
{
    field->setValidator(new FieldValidator(field, capitals, key.bufferSize - 1));
}

QGroupBox *PropertiesPage::noteGroup(const char *caption, const char *note)
{
    auto *group = new QGroupBox(latin1(caption), this);
    auto *label = new QLabel(latin1(note), group);
    label->setWordWrap(true);
    auto *grid = new QGridLayout(group);
    // The note fills row 0 across both columns; column 0 stretches, so fields added later take the
    // spare width and buttons in column 1 keep their own.
    grid->addWidget(label, 0, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    return group;
}

QGridLayout *PropertiesPage::gridOf(QGroupBox *group)
{
    // Valid only for groups made by noteGroup, whose layout is a QGridLayout.
    return static_cast<QGridLayout *>(group->layout());
}

void PropertiesPage::addFileRow(QGroupBox *group, QLineEdit *field, const char *chooserTitle,
                                const QString &browseName, Browse from,
                                std::span<const char *const> filters)
{
    auto *browse = new QPushButton(latin1(windowtexts::Browse), group);
    browse->setObjectName(browseName);
    const QString title = latin1(chooserTitle);
    connect(browse, &QPushButton::clicked, this, [this, field, title, from, filters] {
        // A chooser closed without a choice leaves the field as it was.
        const QString start = from == Browse::FromField ? field->text() : QString();
        if (const QString path = fileChooser(title, this, filters, start); !path.isEmpty())
            field->setText(path);
    });
    QGridLayout *grid = gridOf(group);
    // Each file row goes below everything already in the grid: the field in column 0, Browse in
    // column 1.
    const int row = grid->rowCount();
    grid->addWidget(field, row, 0);
    grid->addWidget(browse, row, 1);
}
