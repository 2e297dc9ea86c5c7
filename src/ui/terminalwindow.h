#pragma once
// The "Terminal" child: the text pane (TextPane) above the input pane (InputPane), split at the
// fraction kept in the settings file. Built by the desk, which sends the lines typed here.
#include <QByteArray>
#include <QSplitter>

class Settings;
class TextPane;
class InputPane;

class TerminalWindow : public QSplitter
{
    Q_OBJECT
public:
    explicit TerminalWindow(Settings &settings, QWidget *parent = nullptr);

    TextPane &text() { return *text_; }
    InputPane &input() { return *input_; }
    double splitFraction() const;
    // Writes the dividing bar's position back to the settings file (at the end of the run).
    void saveSplit();
    // After the Properties sheet closed with OK: the colours from the settings file and the
    // station's working call (its own lines highlighted) apply to the lines that come next.
    void reloadAfterProperties(const QByteArray &myCall);

signals:
    // A typed line to send to the cluster; it is echoed in the text pane after it went out.
    void lineEntered(const QByteArray &line);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void applySplit();

    Settings &settings_;
    TextPane *text_;
    InputPane *input_;
    double fraction_;
    bool splitApplied_ = false;
};
