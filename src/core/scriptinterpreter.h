#pragma once
// Runs the connect script: executes its lines until one waits, and tests each received block
// against that wait. Works on the controller's open script file and sends through the controller.
#include "ports.h"

#include <QByteArray>
#include <QByteArrayView>

class ConnectionController;
class QIODevice;

class ScriptInterpreter : public ScriptPort
{
public:
    // The expected and failure texts are kept at most this long.
    static constexpr int TextBuffer = 256;
    // Lines run in one step at most; the controller runs the next step later.
    static constexpr int LinesPerStep = 200;

    explicit ScriptInterpreter(ConnectionController &controller) : controller_(controller) {}

    Run runScriptLines() override;
    void matchScriptWait(QByteArrayView block) override;

    // For PASSWORD, the password.
    const QByteArray &scriptExpect() const { return scriptExpect_; }
    const QByteArray &scriptFailText() const { return scriptFailText_; }

private:
    // True when the line set a wait.
    bool execute(QByteArrayView line);
    void startWait(int wait, const QByteArray &expect);
    void satisfied(QByteArrayView block);

    ConnectionController &controller_;
    QByteArray scriptExpect_;
    QByteArray scriptFailText_;
    int lineNumber_ = 0; // of the last line read, for the trace
};
