#include "spotdecoder.h"

#include "settings.h"
#include "spotannouncement.h"
#include "spotline.h"
#include "spotlisting.h"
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
    const bool wanted = !ports_.wanted || ports_.wanted(*spot);
    if (redirect_ && wanted)
        reannounce(*spot);
    const bool isNew = ports_.list && ports_.list->addSpot(*spot, SpotSource::Announced);
    trace(isNew ? "spot new " : "spot repeat ", *spot);
    if (isNew && wanted && ports_.speaker && ports_.settings->read(keys::Speech) == 1)
        ports_.speaker->play(spotspeech::files(fieldText(spot->dxCall)));
}

void SpotDecoder::decodeListingLine(QByteArrayView line)
{
    const std::optional<SpotRecord> spot = spotlisting::parse(line);
    if (!spot)
        return;
    // A spot the node tells again: the stations on the air heard it when it was new, and the
    // operator has nothing new to hear.
    const bool isNew = ports_.list && ports_.list->addSpot(*spot, SpotSource::Listed);
    trace(isNew ? "listed new " : "listed known ", *spot);
}

void SpotDecoder::trace(const char *what, const SpotRecord &spot)
{
    if (!lcTrace().isDebugEnabled())
        return;
    char hhmm[16];
    std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", spottime::hour(spot.time),
                  spottime::minute(spot.time));
    traceLine(QByteArray(what) + fieldText(spot.dxCall).toByteArray() + ' ' +
              fieldText(spot.frequency).toByteArray() + ' ' +
              fieldText(spot.spotter).toByteArray() + ' ' + hhmm);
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
