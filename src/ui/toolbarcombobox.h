#pragma once
// A toolbar list that reports the operator's choice as a command carrying its own id (2500, 2510),
// so the frame routes it to the desk like any menu command.
#include <QComboBox>

class ToolbarComboBox : public QComboBox
{
    Q_OBJECT
public:
    ToolbarComboBox(int id, QWidget *parent = nullptr);

signals:
    void command(int id);

private:
    int id_;
};
