#pragma once
// The telnet protocol under a node's text: commands are taken out, every option the node offers
// or asks for is refused once, and a doubled 0xFF stays as one literal byte. A command cut between
// two reads is still recognised; a sub-negotiation ends at IAC SE, at a line end or at its cap,
// whichever comes first. Used by the TcpLink on what it reads; pure, so tests feed bytes.
#include <QByteArray>
#include <QByteArrayView>

#include <bitset>

class TelnetFilter
{
public:
    static constexpr char Iac = char(255);
    static constexpr char Dont = char(254);
    static constexpr char Do = char(253);
    static constexpr char Wont = char(252);
    static constexpr char Will = char(251);
    static constexpr char Sb = char(250);
    static constexpr char Se = char(240);
    // The longest sub-negotiation taken as one: the few a node may send (terminal type, window
    // size, environment) are far shorter.
    static constexpr int MaxSubnegotiation = 256;

    // Appends the node's text in `block` to `text` and what to answer the node to `reply`.
    void feed(QByteArrayView block, QByteArray &text, QByteArray &reply);
    // A new connection: nothing pending, nothing refused yet.
    void reset();

private:
    enum class State { Text, Command, Option, Sub, SubCommand };
    void refuse(char verb, quint8 option, QByteArray &reply);

    State state_ = State::Text;
    char verb_ = 0;
    int subLength_ = 0; // bytes of the sub-negotiation so far
    // Options refused already: a node that repeats an offer gets no second answer, so two
    // programs never answer each other for ever.
    std::bitset<256> refusedWill_;
    std::bitset<256> refusedDo_;
};
