#pragma once
// The band map window: the stations of one band beside its frequency scale (BandMapView), a band
// chooser and what the rig says. It shows the band the rig is on, read every second while the rig
// answers; without an answer the band of the selected spot; or the band the operator chose. The
// session tells it of new spots through the SpotView port (with the DX list); it shows what the
// list's filter lets through, merged per station, and repaints at most a few times a second and
// only while it is shown. The desk hosts it in the "BAND MAP" child, carries out a click on a
// label (tune the rig, select the spot in the list) and tells it which spot the list selected.
#include "bandmaplayout.h"
#include "bandmapspots.h"
#include "bandmapview.h"
#include "ports.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QScrollBar;
class Settings;
class SpotStore;

class BandMapWindow : public QWidget, public SpotView
{
    Q_OBJECT
public:
    // New spots show at most this late; the map repaints for them at most this often.
    static constexpr int RefreshMilliseconds = 250;
    // How often the rig is asked for its frequency while it answers; and how many times longer it
    // waits while it does not, so that a rig that is off costs nothing.
    static constexpr int RigMilliseconds = 1000;
    static constexpr int SilentRigTicks = 10;
    // An answer older than this many seconds means the rig no longer answers.
    static constexpr int RigSilentSeconds = 3;
    // How often the map looks whether ages and fading moved on (they do once a minute).
    static constexpr int AgeMilliseconds = 5000;

    BandMapWindow(const SpotStore &store, const Clock &clock, QWidget *parent = nullptr);
    ~BandMapWindow() override;

    void spotAdded() override;
    void placesChanged() override;

    // What is shown: the list's filter, the merge windows and the age at which spots leave; the
    // minutes over which labels fade.
    void setRules(const MapRules &rules);
    void setFilter(const SpotFilter &filter);
    void setFadeMinutes(int minutes);
    // How the rig is read: the function asks the rig and calls back with its frequency in kHz
    // once it answered; it returns false when no rig is configured. Empty: no rig.
    using RigReader = std::function<bool(std::function<void(double kHz)> answer)>;
    void setRigReader(RigReader reader);
    // The spot selected in the DX list (0: none): framed on the map; its band is shown while the
    // rig does not answer and no band is chosen.
    void setSelectedSpot(quint64 serial);
    // A band chosen by the operator (a bandplan index), or NoBand to follow the rig.
    void chooseBand(int band);
    // The terminal's colours from the settings file and the palette.
    void applyColours(const Settings &settings);
    // The chosen band and the span shown; and written back.
    void readSettings(const Settings &settings);
    void writeSettings(Settings &settings) const;
    // Brings the stations up to the store and the clock now.
    void refresh();
    // Asks the rig now (the timer does it every second while shown).
    void readRig();

    int shownBand() const { return view_->band(); }
    bool rigAnswers() const;
    std::optional<double> rigKHz() const { return rigKHz_; }
    BandMapView *view() const { return view_; }
    QComboBox *bandChooser() const { return chooser_; }
    QScrollBar *scrollBar() const { return scroll_; }
    QLabel *rigLabel() const { return rigLabel_; }
    // Times the stations were gathered anew: tests see that work waits while hidden.
    int refreshes() const { return refreshes_; }
    // Where a label's tip comes from: the DX list's tip of the row holding a spot (empty when it
    // shows none). Without one, or without an answer, the map makes the same tip from its own
    // station.
    using TipSource = std::function<QString(quint64 serial)>;
    void setTipSource(TipSource source) { tipSource_ = std::move(source); }
    QString tipText(const MapStation &station) const;

signals:
    // The operator clicked a station: its newest spot.
    void spotClicked(quint64 serial, const QByteArray &call);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Which band to show now, and shows it.
    void updateBand();
    void showBand(int band);
    void onRigAnswer(double kHz);
    void updateRigLabel();
    void syncScrollBar();
    void scheduleRefresh();

    const SpotStore &store_;
    const Clock &clock_;
    BandMapView *view_;
    QComboBox *chooser_;
    QLabel *rigLabel_;
    QScrollBar *scroll_;
    MapRules rules_;
    int fadeMinutes_ = 30;
    RigReader rigReader_;
    TipSource tipSource_;
    bool rigConfigured_ = false;
    std::optional<double> rigKHz_;
    qint64 rigAnsweredAt_ = 0;
    int rigTicks_ = 0;
    int chosenBand_ = -1; // NoBand: follow the rig
    quint64 selected_ = 0;
    int selectedBand_ = -1;
    // The span last shown on each band, so that coming back finds it as it was.
    QHash<int, bandmaplayout::Span> spans_;
    bool stale_ = true;
    bool syncing_ = false;
    int refreshes_ = 0;
    qint64 refreshedMinute_ = 0; // of the clock at the last refresh
    QTimer refresh_;
    QTimer rigTimer_;
    QTimer ages_;
};
