#include "workedindex.h"

#include "countrytable.h"

namespace {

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
        if (entity <= 0) {
            const CountryMatch match = countries.lookup(qso.call);
            if (!match.country) {
                ++index.unresolved_;
                continue;
            }
            entity = match.country->entity;
        }
        ++index.qsoCount_;
        Entity &e = index.entities_[entity];
        if (qso.band >= 0 && qso.band < 64)
            e.bands |= quint64(1) << qso.band;
        if (qso.modeClass != bandplan::ModeClass::Unknown)
            e.classes |= classBit(qso.modeClass);
        const bool later = e.last.call.isEmpty() || qso.date > e.last.date ||
                           (qso.date == e.last.date && qso.time >= e.last.time);
        if (later)
            e.last = LastQso{qso.call, qso.date, qso.time, qso.band, qso.mode};
    }
    return index;
}

Need WorkedIndex::need(int entity, int band, bandplan::ModeClass modeClass) const
{
    const auto it = entities_.constFind(entity);
    if (it == entities_.cend())
        return Need::NewCountry;
    if (band >= 0 && band < 64 && !(it->bands & (quint64(1) << band)))
        return Need::NewBand;
    if (modeClass != bandplan::ModeClass::Unknown && !(it->classes & classBit(modeClass)))
        return Need::NewMode;
    return Need::Worked;
}

const LastQso *WorkedIndex::last(int entity) const
{
    const auto it = entities_.constFind(entity);
    return it == entities_.cend() ? nullptr : &it->last;
}
