#pragma once
// What the operator's log says about each DXCC entity: the bands and mode classes worked, those
// confirmed by each kind of confirmation, and the last QSO. Built once per log load (off the
// window's thread) and then only read: it answers "do I need this?" for a spot's country, band and
// mode.
#include "adiflog.h"
#include "bandplan.h"

#include <QByteArray>
#include <QHash>

#include <vector>

class CountryTable;

enum class Need : quint8 {
    Unknown,    // no country (unknown call, maritime mobile) or no log
    NewCountry, // no QSO with the country
    NewBand,    // the country, but never on this band
    NewMode,    // the country, but never in this mode class
    Worked,     // nothing new
    // Worked on this band and in this mode class, but not confirmed there by a confirmation that
    // counts (last: the values above are kept in the settings as bits).
    Unconfirmed,
};

struct LastQso {
    QByteArray call;
    int date = 0; // yyyymmdd
    int time = 0; // hhmmss
    int band = bandplan::NoBand;
    QByteArray mode;
};

class WorkedIndex
{
public:
    // QSOs with a DXCC number count for that entity; the others for the country of their call.
    static WorkedIndex build(const std::vector<Qso> &qsos, const CountryTable &countries);

    // NoBand and ModeClass::Unknown leave that question out. With confirmations that count
    // (adif::Confirmation bits), a band and mode class worked but not confirmed by one of them is
    // Unconfirmed; without, worked is worked.
    Need need(int entity, int band, bandplan::ModeClass modeClass, quint8 confirmations = 0) const;
    // The last QSO with the entity, or nothing.
    const LastQso *last(int entity) const;

    int qsoCount() const { return qsoCount_; }
    // QSOs whose country could not be told (no DXCC number, call in no country).
    int unresolved() const { return unresolved_; }
    int entityCount() const { return int(entities_.size()); }

private:
    struct Entity {
        quint64 bands = 0;  // bit per band index
        quint8 classes = 0; // bit per mode class
        // The same, confirmed, per kind of confirmation (bit k of adif::Confirmation at [k]);
        // confirmed[k] says the entity itself is.
        quint64 confirmedBands[adif::ConfirmationKinds] = {};
        quint8 confirmedClasses[adif::ConfirmationKinds] = {};
        bool confirmed[adif::ConfirmationKinds] = {};
        LastQso last;
    };
    QHash<int, Entity> entities_;
    int qsoCount_ = 0;
    int unresolved_ = 0;
};
