#include "telnetfilter.h"

void TelnetFilter::feed(QByteArrayView block, QByteArray &text, QByteArray &reply)
{
    if (state_ == State::Text && !block.contains(Iac)) {
        text += block;
        return;
    }
    for (const char c : block) {
        switch (state_) {
        case State::Text:
            if (c == Iac)
                state_ = State::Command;
            else
                text += c;
            break;
        case State::Command:
            state_ = State::Text;
            if (c == Iac) {
                text += Iac; // a literal 0xFF
            } else if (c == Will || c == Wont || c == Do || c == Dont) {
                verb_ = c;
                state_ = State::Option;
            } else if (c == Sb) {
                state_ = State::Sub;
                subLength_ = 0;
            } else if (quint8(c) < quint8(Se)) {
                // No command: a node that knows no telnet sent an 0xFF of its own.
                text += Iac;
                text += c;
            }
            // Other commands (go ahead, no operation, are you there ...) carry no text.
            break;
        case State::Option:
            refuse(verb_, quint8(c), reply);
            state_ = State::Text;
            break;
        case State::Sub:
            // A sub-negotiation ends at IAC SE; a stray start (a node's own 0xFF 0xFA, line
            // noise) ends at the line end or at the cap, so that it never swallows the rest of
            // the connection.
            ++subLength_;
            if (c == Iac) {
                state_ = State::SubCommand;
            } else if (c == '\r' || c == '\n') {
                state_ = State::Text;
                text += c;
            } else if (subLength_ >= MaxSubnegotiation) {
                state_ = State::Text;
            }
            break;
        case State::SubCommand:
            ++subLength_;
            if (c == Se || subLength_ >= MaxSubnegotiation)
                state_ = State::Text;
            else
                state_ = State::Sub; // IAC IAC: a data byte 0xFF
            break;
        }
    }
}

void TelnetFilter::refuse(char verb, quint8 option, QByteArray &reply)
{
    // We take up no option: an offer (WILL) is declined with DONT, a request (DO) with WONT. A
    // node that withdraws one (WONT, DONT) needs no answer, since none was agreed.
    if (verb == Will && !refusedWill_[option]) {
        refusedWill_[option] = true;
        reply += Iac;
        reply += Dont;
        reply += char(option);
    } else if (verb == Do && !refusedDo_[option]) {
        refusedDo_[option] = true;
        reply += Iac;
        reply += Wont;
        reply += char(option);
    }
}

void TelnetFilter::reset()
{
    *this = TelnetFilter();
}
