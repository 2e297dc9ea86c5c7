/*
 * Folds a log into one Entity record per DXCC key, then answers questions from it. build sets bit
 * sets of bands and mode classes, both overall and per confirmation kind, and keeps the latest
 * QSO. need asks its questions in a fixed order (country, band, mode class, then confirmation) and
 * answers with the first one that fails. last reads the record that build kept.
 */
#include "workedindex.h"

#include "countrytable.h"

namespace {

// Uses the ModeClass value as the bit position in the quint8 class sets.
quint8 classBit(bandplan::ModeClass c)
{
    return quint8(1u << unsigned(c));
}

} // namespace

WorkedIndex WorkedIndex::build(const std::vector<Qso> &qsos, const CountryTable &countries)
{
    WorkedIndex index;
    for (const Qso &qso : qsos) {
        int entity = qso.dxcc;
        // A DXCC number of 0 or less means there is none, so the call decides the entity.
        if (entity <= 0) {
            const CountryMatch match = countries.lookup(qso.call);
            if (!match.country) {
                // Left out of qsoCount and of every entity.
                ++index.unresolved_;
                continue;
            }
            entity = match.country->entity;
        }
        ++index.qsoCount_;
        Entity &e = index.entities_[entity];
        // A band outside 0 to 63 sets no bit, but the QSO still counts for the entity.
        if (qso.band >= 0 && qso.band < 64)
            e.bands |= quint64(1) << qso.band;
        if (qso.modeClass != bandplan::ModeClass::Unknown)
            e.classes |= classBit(qso.modeClass);
        for (int k = 0; k < adif::ConfirmationKinds; ++k) {
            if (!(qso.confirmations & (1u << k)))
                continue;
            e.confirmed[k] = true;
            if (qso.band >= 0 && qso.band < 64)
                e.confirmedBands[k] |= quint64(1) << qso.band;
            if (qso.modeClass != bandplan::ModeClass::Unknown)
                e.confirmedClasses[k] |= classBit(qso.modeClass);
        }
        // With >=, a QSO at the same date and time as the kept one replaces it, so the later one
        // in the list wins a tie.
        const bool later = e.last.call.isEmpty() || qso.date > e.last.date ||
                           (qso.date == e.last.date && qso.time >= e.last.time);
        if (later)
            e.last = LastQso{qso.call, qso.date, qso.time, qso.band, qso.mode};
    }
    return index;
}

Need WorkedIndex::need(int entity, int band, bandplan::ModeClass modeClass,
                       quint8 confirmations) const
{
    const auto it = entities_.constFind(entity);
    if (it == entities_.cend())
        return Need::NewCountry;
    if (band >= 0 && band < 64 && !(it->bands & (quint64(1) << band)))
        return Need::NewBand;
    if (modeClass != bandplan::ModeClass::Unknown && !(it->classes & classBit(modeClass)))
        return Need::NewMode;
    // Without any confirmation kinds to count, being worked is enough.
    if (confirmations == 0)
        return Need::Worked;
    bool country = false;
    quint64 bands = 0;
    quint8 classes = 0;
    // Joins the confirmations of every kind asked for, so confirmation by any one of them is
    // enough.
    for (int k = 0; k < adif::ConfirmationKinds; ++k) {
        if (confirmations & (1u << k)) {
            country = country || it->confirmed[k];
            bands |= it->confirmedBands[k];
            classes |= it->confirmedClasses[k];
        }
    }
    // An unknown band or mode class is taken as confirmed, so only the questions that were asked
    // can make the answer Unconfirmed.
    const bool bandConfirmed = band < 0 || band >= 64 || (bands & (quint64(1) << band));
    const bool classConfirmed =
        modeClass == bandplan::ModeClass::Unknown || (classes & classBit(modeClass));
    return country && bandConfirmed && classConfirmed ? Need::Worked : Need::Unconfirmed;
}

const LastQso *WorkedIndex::last(int entity) const
{
    const auto it = entities_.constFind(entity);
    return it == entities_.cend() ? nullptr : &it->last;
}
