#pragma once
// AX.25 frames as values, with a pure encoder and a parser that checks every length: addresses
// (call, SSID, the command/response or has-been-repeated bit), up to 8 digipeaters, the I, S and
// U control fields modulo 8, the PID and the information field. The data link and the station
// build and read them; the fuzz harness feeds the parser anything.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

struct Ax25Address {
    QByteArray call; // 1 to 6 characters A-Z, 0-9
    quint8 ssid = 0; // 0 to 15
    // In the destination and source: the command/response bit. In a digipeater: has been
    // repeated (H).
    bool bit = false;

    static constexpr int MaxCall = 6;
    static constexpr int Size = 7;

    // "G4ABC-7", "g4abc", "DX": upper-cased; nothing for a text that is no AX.25 address
    // ("EA8/DL1ABC", "G4ABC-16", "TOOLONGCALL", "").
    static std::optional<Ax25Address> fromText(QByteArrayView text);
    QByteArray text() const; // "G4ABC-7", or "G4ABC" for SSID 0
    bool sameStation(const Ax25Address &other) const
    {
        return call == other.call && ssid == other.ssid;
    }
    bool operator==(const Ax25Address &) const = default;
};

struct Ax25Frame {
    enum class Type {
        I,
        RR,
        RNR,
        REJ,
        SREJ,
        SABM,
        SABME,
        DISC,
        DM,
        UA,
        FRMR,
        UI,
        XID,
        TEST,
        Unknown, // a control field this engine does not know; kept in control
    };
    static constexpr int MaxDigipeaters = 8;
    static constexpr quint8 PidNoLayer3 = 0xF0;
    // Longest information field read: far beyond any paclen, within one KISS frame.
    static constexpr qsizetype MaxInfo = 2048;

    Ax25Address destination;
    Ax25Address source;
    QList<Ax25Address> digipeaters;
    Type type = Type::UI;
    // The C bits: a command has the destination's set and the source's clear, a response the
    // other way round. Stations of version 1 set both alike; such a frame counts as a command.
    bool command = true;
    bool pf = false; // poll (command) or final (response)
    quint8 ns = 0;
    quint8 nr = 0;
    quint8 pid = PidNoLayer3; // I and UI only
    QByteArray info;          // I, UI, FRMR, XID, TEST
    quint8 control = 0;       // as received (set by the parser and by encode's callers of Unknown)

    // The frame's bytes, without flags or FCS (a KISS data frame's payload).
    QByteArray encode() const;
    // Reads a frame; nothing when it breaks the format, with the reason in *error.
    static std::optional<Ax25Frame> decode(QByteArrayView bytes, QString *error = nullptr);

    // Whether every digipeater of the path has repeated the frame (true without digipeaters):
    // only then has it reached its destination.
    bool arrived() const;
    // The path for an answer: the digipeaters in reverse order, none marked repeated.
    QList<Ax25Address> replyPath() const;

    static const char *typeName(Type type);
    bool operator==(const Ax25Frame &) const = default;
};

// One frame as a monitor shows it: "Fm G4ABC-7 To DX Via WIDE1-1* <UI C>: text" (the text with
// its CRs as line breaks, non-printing bytes as dots).
QByteArray monitorText(const Ax25Frame &frame);
