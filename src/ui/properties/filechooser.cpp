#include "filechooser.h"

#include "windowtexts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

QString fileChooser(const QString &title, QWidget *owner, std::span<const char *const> filters,
                    const QString &current)
{
    QFileDialog dialog(owner, title);
    // Qt's own dialog: its filters match "*.SCR" without regard to case, as operators' script
    // files are named either way.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList names;
    for (const char *filter : filters)
        names << QString::fromLatin1(filter);
    dialog.setNameFilters(names);
    if (!current.isEmpty()) {
        const QFileInfo file(current);
        if (file.absoluteDir().exists()) {
            dialog.setDirectory(file.absoluteDir());
            if (file.isFile())
                dialog.selectFile(file.absoluteFilePath());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = dialog.selectedFiles().constFirst();
    // A longer path would be cut when it is read back and name another file, or none.
    if (path.toLocal8Bit().size() > MaxChosenPath) {
        QMessageBox::warning(
            owner, title,
            QString::fromLatin1(windowtexts::PathTooLong).arg(MaxChosenPath).arg(path));
        return {};
    }
    return path;
}
