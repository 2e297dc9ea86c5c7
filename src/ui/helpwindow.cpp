/*
 * Shows the bundled help page in a top-level browser window, deleted on close, following links
 * inside itself.
 */
#include "helpwindow.h"

#include "windowtexts.h"

HelpWindow::HelpWindow(QWidget *parent) : QTextBrowser(parent)
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(windowtexts::ProgramName) + tr(" Help"));
    setOpenExternalLinks(false);
    setSource(QUrl(QStringLiteral("qrc:/help/help.html")));
    resize(640, 560);
}
