#pragma once
// The band map's drawing: a vertical frequency scale of one band with the stations beside it as
// labels (the call, its spotter count when several heard it, coloured by need and fading with
// age), the rig's frequency as a marker across it, the selected station framed. One widget painted
// with QPainter; bandmaplayout says where things go. The wheel zooms about the pointer, the arrow
// and page keys move along the band, a click on a label names its station. Owned by
// BandMapWindow, which feeds it stations and says when to repaint.
#include "bandmaplayout.h"
#include "bandmapspots.h"

#include <QColor>
#include <QHash>
#include <QStaticText>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class BandMapView : public QWidget
{
    Q_OBJECT
public:
    // The terminal's colours: its background and text, the header colour for the band's edges and
    // the selected station, the own-call colour for the rig's marker.
    struct Colours {
        QColor base = Qt::white;
        QColor text = Qt::black;
        QColor edge = Qt::blue;
        QColor marker = Qt::red;
    };

    explicit BandMapView(QWidget *parent = nullptr);

    // Shows a band (a bandplan index) over `view`, which is kept inside it.
    void setBand(int band, bandmaplayout::Span view);
    int band() const { return band_; }
    bandmaplayout::Span bandSpan() const { return bandSpan_; }
    bandmaplayout::Span view() const { return view_; }
    void setView(bandmaplayout::Span view);
    // Zooms about a frequency by a factor (below 1: closer); moves along the band.
    void zoomAbout(double kHz, double factor);
    void scrollBy(double kHz);
    // Moves the view, at its width, so that the frequency is in it (centred when it was not).
    void bringIntoView(double kHz);

    // The stations to show, ordered by frequency, with the moment their ages count to and the
    // minutes over which they fade (0: never).
    void setStations(std::vector<MapStation> stations, qint64 now, int fadeMinutes);
    const std::vector<MapStation> &stations() const { return stations_; }
    // The rig's frequency in kHz; nothing while it is not known.
    void setRig(std::optional<double> kHz);
    // The spot selected anywhere: the station holding it is framed.
    void setSelectedSpot(quint64 serial);
    quint64 selectedSpot() const { return selected_; }
    void setColours(const Colours &colours);
    const Colours &colours() const { return colours_; }
    // What a label's tip says; without one, no tip.
    void setTipText(std::function<QString(const MapStation &)> tip) { tip_ = std::move(tip); }

    // The station whose label lies under a point, -1 for none; and where a station's label is
    // (empty when it is not drawn).
    int stationAt(const QPoint &pos) const;
    QRect labelRect(int station) const;
    // The text of a station's label.
    static QString labelText(const MapStation &station);
    const bandmaplayout::Layout &layout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The operator clicked a station's label.
    void stationClicked(quint64 serial, const QByteArray &call);
    // The span shown changed (zoom, scroll, band).
    void viewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Sizes that follow the font: the scale's width, the gap before the labels, a label's width
    // and height, the margin above and below the strip.
    struct Metrics {
        int textHeight = 0;
        int scaleWidth = 0;
        int gap = 0;
        int columnWidth = 0;
        int margin = 0;
    };
    void measure();
    void invalidate();
    int stripHeight() const;
    int columns() const;
    int labelX(int column) const;
    void paintScale(QPainter &painter, int height);
    void paintLabels(QPainter &painter);
    void paintCounts(QPainter &painter);
    void paintRig(QPainter &painter, int height);
    const QStaticText &staticText(const QString &text);

    int band_ = -1;
    bandmaplayout::Span bandSpan_;
    bandmaplayout::Span view_;
    std::vector<MapStation> stations_;
    qint64 now_ = 0;
    int fadeMinutes_ = 0;
    std::optional<double> rig_;
    quint64 selected_ = 0;
    Colours colours_;
    std::function<QString(const MapStation &)> tip_;
    Metrics metrics_;
    mutable std::optional<bandmaplayout::Layout> layout_;
    // Shaped texts by their string: painting a few hundred labels shapes none of them again.
    QHash<QString, QStaticText> texts_;
};
