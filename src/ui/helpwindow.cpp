#include "helpwindow.h"

#include "texts.h"

HelpWindow::HelpWindow(QWidget *parent) : QTextBrowser(parent)
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(texts::ProgramName) + tr(" Help"));
    setOpenExternalLinks(false);
    setSource(QUrl(QStringLiteral("qrc:/help/help.html")));
    resize(640, 560);
}
