/*
 * Builds one engine record per spot and pokes it to the engine port.
 */
#include "spotreannouncer.h"

#include "enginerecord.h"
#include "radiocalls.h"

void SpotReannouncer::announce(int radioPort, const QByteArrayList &digipeaters,
                               const QByteArray &text)
{
    if (!engine_)
        return;
    EngineRecord record;
    // With no digipeaters the record goes direct as 'M'; otherwise it is 'V', whose encoding
    // carries the digipeater slots.
    record.kind = digipeaters.isEmpty() ? 'M' : 'V';
    record.port = static_cast<quint8>(radioPort);
    record.source = calls_.myCall;
    record.destination = "DX";
    record.digipeaters = digipeaters;
    record.text = text;
    engine_->poke(record.encode());
}
