#include "application.h"

#include <QApplication>
#include <QLoggingCategory>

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
    for (int i = 1; i < argc; ++i)
        trace = trace || qstrcmp(argv[i], "--trace") == 0;
    defaultHandler = qInstallMessageHandler(messageHandler);
    if (trace)
        QLoggingCategory::setFilterRules(QStringLiteral("dz.trace.debug=true"));

    QApplication app(argc, argv);
    Application program;
    return program.run();
}
