#pragma once
// Runs the connect script: owns the open script file and its wait, executes its lines until one
// waits, and tests each received block against that wait. The controller opens, steps and closes
// it; it sends through the ClusterConnection and tells the Terminal of a refused file.
#include "codes.h"
#include "filerule.h"
#include "ports.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

class QBuffer;

class ScriptInterpreter : public ScriptPort
{
public:
    // The expected and failure texts are kept at most this long.
    static constexpr int TextBuffer = 256;
    // Lines run in one step at most; the controller runs the next step later.
    static constexpr int LinesPerStep = 200;

    explicit ScriptInterpreter(ClusterConnection &cluster, Terminal *terminal = nullptr);
    ~ScriptInterpreter() override;

    bool open(const QByteArray &path) override;
    void close() override;
    bool isOpen() const override;
    Run runScriptLines() override;
    Match matchScriptWait(QByteArrayView block) override;

private:
    // True when the line set a wait.
    bool execute(QByteArrayView line);
    void startWait(int wait, const QByteArray &expect);
    Match satisfied(QByteArrayView block);
    void notice(const QByteArray &text);

    ClusterConnection &cluster_;
    Terminal *terminal_;
    std::unique_ptr<QBuffer> file_; // the open script, read whole
    filerule::ProblemMemory problems_;
    int scriptWait_ = conn::Proceed;
    QByteArray scriptExpect_;
    QByteArray scriptFailText_;
    int lineNumber_ = 0; // of the last line read, for the trace
};
