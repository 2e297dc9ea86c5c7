#include "application.h"
#include "ownfolder.h"
#include "windowtexts.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QMessageBox>

#include <cstdio>

namespace {

QtMessageHandler defaultHandler = nullptr;

// Trace lines go to standard error exactly as written, so operators can grep and compare them.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "dz.trace") == 0) {
        const QByteArray line = message.toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
        return;
    }
    defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    bool trace = false;
    bool ownFolder = false;
    for (int i = 1; i < argc; ++i) {
        trace = trace || qstrcmp(argv[i], "--trace") == 0;
        ownFolder = ownFolder || qstrcmp(argv[i], ownfolder::Option) == 0;
    }
    defaultHandler = qInstallMessageHandler(messageHandler);
    if (trace)
        QLoggingCategory::setFilterRules(QStringLiteral("dz.trace.debug=true"));

    QApplication app(argc, argv);
    // The installed menu entry's name, so the desktop pairs the window with its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(DZ_APP_ID));
    // Before the settings path is built from the working folder.
    if (ownFolder) {
        const QString problem = ownfolder::enter();
        if (!problem.isEmpty())
            QMessageBox::warning(nullptr, QString::fromLatin1(windowtexts::ProgramName),
                                 problem + QStringLiteral("\nThe client works in %1.")
                                               .arg(QDir::toNativeSeparators(QDir::currentPath())));
    }
    Application program;
    return program.run();
}
