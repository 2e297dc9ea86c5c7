#pragma once
// The DX spot dialog: DX station, frequency in kHz and a short comment, filtered and put in
// capitals as they are typed; the frequency starts as the rig's when the rig answers. Run by the
// desk's Send Dx Spot command for ClusterCommands.
#include <QDialog>

class QLineEdit;

class SendSpotDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxDxStation = 19;
    static constexpr int MaxFrequency = 19;
    static constexpr int MaxComments = 28;

    explicit SendSpotDialog(QWidget *parent = nullptr);
    QLineEdit &dxStation() { return *dxStation_; }
    QLineEdit &frequency() { return *frequency_; }
    QLineEdit &comments() { return *comments_; }
    // The rig's frequency, in kHz: shown unless the operator already typed one.
    void offerFrequency(double kHz);
    // Refuses a spot without frequency or DX station, naming the field, and stays open.
    void accept() override;

signals:
    void helpRequested();

private:
    QLineEdit *dxStation_;
    QLineEdit *frequency_;
    QLineEdit *comments_;
};
