#pragma once
// The "Terminal" child: the text pane (TTerm) above the input pane (TrWin), split at the fraction
// kept in the settings file. Built by the desk (CLUSTDSKTP), which sends the lines typed here.
#include <QByteArray>
#include <QSplitter>

class Settings;
class TTerm;
class TrWin;

class TERMINAL : public QSplitter
{
    Q_OBJECT
public:
    explicit TERMINAL(Settings &settings, QWidget *parent = nullptr);

    TTerm &text() { return *text_; }
    TrWin &input() { return *input_; }
    double splitFraction() const;
    // Writes the dividing bar's position back to the settings file (at the end of the run).
    void saveSplit();

signals:
    // A typed line to send to the cluster; it is echoed in the text pane after it went out.
    void lineEntered(const QByteArray &line);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void applySplit();

    Settings &settings_;
    TTerm *text_;
    TrWin *input_;
    double fraction_;
    bool splitApplied_ = false;
};
