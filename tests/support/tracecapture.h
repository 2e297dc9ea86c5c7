#pragma once
// Collects the trace lines written while it lives (the trace is switched on for that time), so
// tests can check what an operator would read with --trace.
#include <QByteArrayList>
#include <QLoggingCategory>

class TraceCapture
{
public:
    TraceCapture()
    {
        lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("dz.trace.debug=true"));
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &message) {
                if (context.category && qstrcmp(context.category, "dz.trace") == 0)
                    lines() << message.toLatin1();
            });
    }
    ~TraceCapture()
    {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QStringLiteral("dz.trace.debug=false"));
    }
    TraceCapture(const TraceCapture &) = delete;
    TraceCapture &operator=(const TraceCapture &) = delete;

    // The lines that begin with the given word, in order.
    static QByteArrayList starting(const QByteArray &prefix)
    {
        QByteArrayList out;
        for (const QByteArray &line : lines())
            if (line.startsWith(prefix))
                out << line;
        return out;
    }
    static QByteArrayList &lines()
    {
        static QByteArrayList captured;
        return captured;
    }

private:
    QtMessageHandler previous_ = nullptr;
};
