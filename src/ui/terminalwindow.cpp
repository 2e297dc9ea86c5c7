#include "terminalwindow.h"

#include "inputpane.h"
#include "settings.h"
#include "termtext.h"
#include "textpane.h"

#include <QFontDatabase>
#include <QPalette>

namespace {

constexpr double DefaultSplit = 0.8;

// A value that is no fraction strictly between 0 and 1 would hide a pane: the default instead.
double readSplit(const Settings &settings)
{
    bool ok = false;
    const double f = settings.read(keys::Spliter).trimmed().toDouble(&ok);
    return ok && f > 0.0 && f < 1.0 ? f : DefaultSplit;
}

// The pane's colours: header and own lines from the settings file, the rest in the text colour.
TextPane::Colours coloursFrom(const Settings &settings, const QPalette &palette)
{
    TextPane::Colours colours;
    colours.header = termtext::colorFromColorRef(settings.read(keys::HeaderColor));
    colours.normal = palette.color(QPalette::Text);
    colours.ownCall = termtext::colorFromColorRef(settings.read(keys::MyCallColor));
    return colours;
}

} // namespace

TerminalWindow::TerminalWindow(Settings &settings, QWidget *parent)
    : QSplitter(Qt::Vertical, parent), settings_(settings), fraction_(readSplit(settings))
{
    setWindowTitle(tr("Terminal"));
    // Cluster texts are laid out in columns: a fixed-pitch font keeps them in line. The font set
    // on this window reaches both panes.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_ = new TextPane(settings.read(keys::ScrollBuffer), coloursFrom(settings, palette()),
                         termtext::highlightCall(settings.read(keys::MyCall)), this);
    text_->setEncoding(ReceivedDecoder::fromSetting(settings.read(keys::Encoding)));
    input_ = new InputPane(this);
    text_->setTabTarget(input_);
    input_->setTabTarget(text_);
    setChildrenCollapsible(false);
    connect(input_, &InputPane::lineEntered, this, [this](const QByteArray &line) {
        emit lineEntered(line);
        text_->appendEcho(line);
    });
}

void TerminalWindow::reloadAfterProperties(const QByteArray &myCall)
{
    text_->setColouring(coloursFrom(settings_, palette()), termtext::highlightCall(myCall));
}

void TerminalWindow::resizeEvent(QResizeEvent *e)
{
    QSplitter::resizeEvent(e);
    if (!splitApplied_ && height() > 0)
        applySplit();
}

void TerminalWindow::applySplit()
{
    splitApplied_ = true;
    const int total = height() - handleWidth();
    const int top = int(total * fraction_ + 0.5);
    setSizes({top, total - top});
}

double TerminalWindow::splitFraction() const
{
    const QList<int> s = sizes();
    if (!splitApplied_ || s.size() != 2 || s[0] + s[1] <= 0)
        return fraction_;
    return double(s[0]) / double(s[0] + s[1]);
}

void TerminalWindow::saveSplit()
{
    settings_.write(keys::Spliter, QByteArray::number(splitFraction(), 'f', 6));
}
