// A whole session fed a node's byte stream, from the connection's first attempt to online on a
// fake clock: the TCP link's receive path (telnet), the held early text, the connect script with
// each of its waits, the router with its colour and control-character handling, the spot decoder
// and the spot store. The input's bytes say how the stream is cut into reads and when ticks come:
// each read is one length byte (its low six bits plus one are the read's size; its top bit asks
// for a tick after the read) followed by that many bytes of the node's text.
// Checks: nothing crashes, the store stays within its bound, and every stored spot has a spotter, a
// DX call, a frequency that is a plain positive number and a time within the day before the clock.
#include "inifile.h"
#include "numtext.h"
#include "sessionrig.h"
#include "spotline.h"
#include "spotstore.h"
#include "tcplink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QTemporaryDir *folder = nullptr;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // Qt's complaints (a telnet answer to a socket that never connected) would cost more than the
    // session itself.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    folder = new QTemporaryDir;
    IniFile settings(folder->filePath(QStringLiteral("DORIVIDE.INI")));
    const QString script = folder->filePath(QStringLiteral("login.scr"));
    QFile file(script);
    if (file.open(QIODevice::WriteOnly))
        file.write("WAITFOR login:\nSEND N0CALL\nPASSWORD abcdefgh\nDISCCONTINUE Sorry,>\n"
                   "WAITSEARCH Welcome\nWAITPROMPT\nSEND set/width 100\n");
    file.close();
    settings.write(keys::TcpIp, "1");
    // Nothing listens there: the connect request goes out and the harness reports the link up.
    settings.write(keys::TcpAdr, "127.0.0.1");
    settings.write(keys::TcpPort, "9");
    settings.write(keys::ScriptConnect, QFile::encodeName(script));
    // No country file: parsing one in every run would cost a hundred times the session itself
    // (fuzz_countryfile covers its parser); spots are stored all the same.
    settings.write(keys::CountryFile, QFile::encodeName(folder->filePath(QStringLiteral("none"))));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IniFile settings(folder->filePath(QStringLiteral("DORIVIDE.INI")));
    SessionRig rig(settings);
    FakeClock &clock = rig.clock;
    Session &session = rig.session;
    auto *link = dynamic_cast<TcpLink *>(session.link());
    check(link != nullptr);

    clock.t += conn::FirstAttemptDelay + 1;
    session.tick();
    session.tick();
    session.controller().linkUp();

    const qint64 start = clock.t;
    size_t at = 0;
    while (at < size) {
        const uint8_t control = data[at++];
        const size_t length = qMin<size_t>((control & 0x3F) + 1, size - at);
        link->received(
            QByteArrayView(reinterpret_cast<const char *>(data) + at, qsizetype(length)));
        at += length;
        QCoreApplication::processEvents(); // the script's next steps
        if (control & 0x80) {
            clock.t += 3;
            session.tick();
        }
    }
    clock.t += 3;
    session.tick();
    QCoreApplication::processEvents();

    const SpotStore &store = session.spotStore();
    check(store.count() <= SpotStore::Capacity);
    for (int slot = 0; slot < store.count(); ++slot) {
        const SpotRecord &spot = store.at(slot);
        check(spot.time > start - spottime::SecondsPerDay &&
              spot.time <= clock.t + spotline::MidnightSlackMinutes * 60);
        const QByteArrayView frequency = fieldText(spot.frequency);
        check(atoiPrefix(frequency) > 0 && !frequency.startsWith('-') &&
              !frequency.startsWith('+') && !frequency.startsWith(' ') && !frequency.endsWith('.'));
        check(!fieldText(spot.spotter).isEmpty() && !fieldText(spot.dxCall).isEmpty());
    }
    return 0;
}
