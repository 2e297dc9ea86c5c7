// Any ADIF file: the reader keeps what it can, never reads past the text, and every QSO it keeps
// has a call; the index built from them counts every QSO once.
#include "adiflog.h"
#include "countrytable.h"
#include "workedindex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const CountryTable countries =
        CountryTable::parse("Testland: 14: 27: EU: 50: -5: -1: TL:\n TL,=TL1X(15);\n"
                            "United States: 05: 08: NA: 37.6: 91.87: 5.0: K:\n K,W,N;\n");
    const AdifLog log =
        adif::read(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (log.skipped < 0)
        std::abort();
    for (const Qso &qso : log.qsos) {
        if (qso.call.isEmpty() || qso.date < 0 || qso.time < 0 || qso.dxcc < 0)
            std::abort();
        if (qso.band < bandplan::NoBand || qso.band >= bandplan::bandCount())
            std::abort();
        if (qso.confirmations & ~(adif::QslCard | adif::Lotw | adif::Eqsl))
            std::abort();
    }
    const WorkedIndex worked = WorkedIndex::build(log.qsos, countries);
    if (worked.qsoCount() + worked.unresolved() != int(log.qsos.size()))
        std::abort();
    return 0;
}
