#include "spotdecoder.h"

#include "settings.h"
#include "spotannouncement.h"
#include "spotline.h"
#include "spotspeech.h"
#include "trace.h"

#include <cstdio>

void SpotDecoder::setUp()
{
    redirect_ = ports_.settings->read(keys::Redirect) != 0;
}

void SpotDecoder::decodeSpotLine(QByteArrayView line)
{
    const std::optional<SpotRecord> spot = spotline::parse(line, ports_.clock->now());
    if (!spot)
        return;
    // QUIRK: re-announced before the store is asked, so a repeat the list drops still goes out on
    // radio again; kept on purpose, as the stations that hear the re-announcements know it.
    if (redirect_)
        reannounce(*spot);
    const bool isNew = ports_.list && ports_.list->addSpot(*spot);
    if (lcTrace().isDebugEnabled()) {
        char hhmm[16];
        std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", spottime::hour(spot->time),
                      spottime::minute(spot->time));
        traceLine(QByteArray(isNew ? "spot new " : "spot repeat ") +
                  fieldText(spot->dxCall).toByteArray() + ' ' +
                  fieldText(spot->frequency).toByteArray() + ' ' +
                  fieldText(spot->spotter).toByteArray() + ' ' + hhmm);
    }
    if (isNew && ports_.speaker && ports_.settings->read(keys::Speech) == 1)
        ports_.speaker->play(spotspeech::files(fieldText(spot->dxCall)));
}

void SpotDecoder::reannounce(const SpotRecord &spot)
{
    const int ports = ports_.radioPorts ? ports_.radioPorts->radioPortCount() : 0;
    if (ports <= 0 || !ports_.announcer)
        return;
    const QByteArrayList via =
        spotannouncement::digipeaters(ports_.settings->read(keys::AnnounceVia));
    const QByteArray text = spotannouncement::text(spot);
    for (int p = 0; p < ports; ++p)
        ports_.announcer->announce(p, via, text);
}
