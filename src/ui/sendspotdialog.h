#pragma once
// The DX spot dialog: DX station, frequency in kHz and a short comment, filtered and put in
// capitals as they are typed. Run by the desk's Send Dx Spot command for ClusterCommands.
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

signals:
    void helpRequested();

private:
    QLineEdit *dxStation_;
    QLineEdit *frequency_;
    QLineEdit *comments_;
};
