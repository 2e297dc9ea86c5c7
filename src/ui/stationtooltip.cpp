/*
 * Builds the multi-spotter tooltip as HTML. text() keeps one spot per spotter, orders them newest
 * first and writes a header, then one table row per spotter. storedSpots() turns store serials
 * into plain values for text().
 */
#include "stationtooltip.h"

#include "codepage.h"
#include "spotstore.h"
#include "windowtexts.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <vector>

namespace stationtooltip {
namespace {

// Trims outer whitespace and escapes markup characters, so a node's text cannot become HTML.
QString escaped(QByteArrayView latin1)
{
    return QString::fromLatin1(latin1.trimmed()).toHtmlEscaped();
}

} // namespace

QString text(QByteArrayView call, std::span<const TipSpot> spots, QByteArrayView likelyCall)
{
    // The latest spot of each spotter, the newest first (of equal times, the one given last).
    std::vector<const TipSpot *> latest;
    for (const TipSpot &spot : spots) {
        // Spotters match ignoring case and outer spaces, so "abc" and "ABC " count as one spotter.
        const auto same = std::find_if(latest.begin(), latest.end(), [&](const TipSpot *seen) {
            return seen->spotter.trimmed().compare(spot.spotter.trimmed(), Qt::CaseInsensitive) ==
                   0;
        });
        // With >=, a later spot of equal time replaces the earlier one, since later entries are
        // newer.
        if (same == latest.end())
            latest.push_back(&spot);
        else if (spot.time >= (*same)->time)
            *same = &spot;
    }
    // The spots come oldest first: of equal times, the one given last is the newest.
    std::sort(latest.begin(), latest.end(), [](const TipSpot *a, const TipSpot *b) {
        // Equal times fall back to address order: the pointers point into spots, so a higher
        // address is a later entry and sorts first.
        return a->time != b->time ? a->time > b->time : a > b;
    });

    const qsizetype count = qsizetype(latest.size());
    QString tip = QStringLiteral("<b>") + escaped(call) + QStringLiteral("</b> ") +
                  (count == 1 ? QString::fromLatin1(windowtexts::TipOneSpotter)
                              : QString::fromLatin1(windowtexts::TipSpotters).arg(count));
    if (!likelyCall.trimmed().isEmpty())
        tip += QStringLiteral("<br>") +
               QString::fromLatin1(windowtexts::TipBusted).arg(escaped(likelyCall));
    tip += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    // Only the first MaxLines spotters get a row; with 35 spotters, 30 rows are listed and the
    // closing note reports 5 more.
    for (qsizetype i = 0; i < count && i < MaxLines; ++i) {
        const TipSpot &spot = *latest[std::size_t(i)];
        const QDateTime at = QDateTime::fromSecsSinceEpoch(spot.time, QTimeZone::utc());
        // Only the comment is decoded through the OEM code page; spotter and frequency are read as
        // Latin-1.
        tip += QStringLiteral("<tr><td>") + escaped(spot.spotter) +
               QStringLiteral("&nbsp;</td><td>") + at.toString(QStringLiteral("HH:mm")) +
               QStringLiteral("&nbsp;</td><td align=\"right\">") + escaped(spot.frequency) +
               QStringLiteral("&nbsp;</td><td>") +
               oemToUnicode(spot.comment.trimmed()).toHtmlEscaped() + QStringLiteral("</td></tr>");
    }
    tip += QStringLiteral("</table>");
    if (count > MaxLines)
        tip += QString::fromLatin1(windowtexts::TipMoreSpotters).arg(count - MaxLines);
    return tip;
}

std::vector<TipSpot> storedSpots(const SpotStore &store, std::span<const quint64> serials)
{
    std::vector<TipSpot> spots;
    spots.reserve(serials.size());
    for (const quint64 serial : serials) {
        const int slot = store.slotOfSerial(serial);
        // A serial the store no longer holds gives a negative slot and is skipped, so the result
        // can be shorter than serials.
        if (slot < 0)
            continue;
        const SpotRecord &spot = store.at(slot);
        spots.push_back({fieldText(spot.spotter), spot.time, fieldText(spot.frequency),
                         fieldText(spot.comment)});
    }
    return spots;
}

} // namespace stationtooltip
