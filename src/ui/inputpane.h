#pragma once
// The terminal's input pane: each line the operator ends with Enter goes out, converted to the
// cluster's code page and ended with LF. Owned by TerminalWindow, which sends and echoes it; tabs
// to TextPane.
#include <QByteArray>
#include <QPlainTextEdit>

class InputPane : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int MaxLine = 250;
    static constexpr int MaxLines = 12;

    explicit InputPane(QWidget *parent = nullptr);
    void setTabTarget(QWidget *target) { tabTarget_ = target; }

signals:
    // The typed line, at most 250 characters, in the OEM code page, with its LF.
    void lineEntered(const QByteArray &line);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void dropOldestLine();

    QWidget *tabTarget_ = nullptr;
};
