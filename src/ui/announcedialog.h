#pragma once
// The announcement dialog: one line of text for every user of the cluster. Run by the desk's
// Send Announce command, which hands the text to ClusterCommands.
#include <QDialog>

class QLineEdit;

class AnnounceDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxText = 249;

    explicit AnnounceDialog(QWidget *parent = nullptr);
    QString text() const;
    QLineEdit &textEdit() { return *text_; }

signals:
    void helpRequested();

private:
    QLineEdit *text_;
};
