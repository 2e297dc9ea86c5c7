#pragma once
// The operator's help (Help Topics): the bundled help text in a browser window of its own.
// Opened by the desk's Help Topics command and by the Help buttons of its dialogs.
#include <QTextBrowser>

class HelpWindow : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
};
