#pragma once
// Turns each "DX de" line the router finds into a SpotRecord, re-announces it on every radio port
// when asked to at start-up, offers it to the spot store and has new spots spoken. The lines of the
// node's answer to SH/DX go to the store as listed spots, silently. Owned by the Session; reaches
// the store, speaker, re-announcer and clock only through ports.
#include "ports.h"

#include <functional>

class Settings;

class SpotDecoder : public SpotSink
{
public:
    struct Ports {
        const Clock *clock = nullptr;
        const Settings *settings = nullptr;
        SpotList *list = nullptr;
        Speaker *speaker = nullptr;
        SpotAnnouncer *announcer = nullptr;
        const RadioPorts *radioPorts = nullptr;
        // Whether a spot is spoken and re-announced; empty: every spot is.
        std::function<bool(const SpotRecord &)> wanted = {};
    };

    explicit SpotDecoder(const Ports &ports) : ports_(ports) {}

    // Start-up: whether spots are re-announced is decided once, here.
    void setUp();
    void decodeSpotLine(QByteArrayView line) override;
    void decodeListingLine(QByteArrayView line) override;

private:
    void reannounce(const SpotRecord &spot);
    static void trace(const char *what, const SpotRecord &spot);

    Ports ports_;
    bool redirect_ = false;
};
