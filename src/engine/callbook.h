#pragma once
// The calls this engine answers to on the air: the client's registered call (inbound calls to it
// are reported to the client) and the gateway calls (bridged to a TCP node). Shared by the radio
// ports, the conversation server and the gateway.
#include "ax25frame.h"

#include <QList>

class CallBook
{
public:
    void add(const Ax25Address &call, bool gateway)
    {
        for (Entry &e : entries_) {
            if (e.call.sameStation(call)) {
                e.gateway = e.gateway || gateway;
                return;
            }
        }
        entries_ << Entry{call, gateway};
    }
    bool isOwn(const Ax25Address &call) const { return find(call) != nullptr; }
    bool isGateway(const Ax25Address &call) const
    {
        const Entry *e = find(call);
        return e && e->gateway;
    }

private:
    struct Entry {
        Ax25Address call;
        bool gateway = false;
    };
    const Entry *find(const Ax25Address &call) const
    {
        for (const Entry &e : entries_) {
            if (e.call.sameStation(call))
                return &e;
        }
        return nullptr;
    }
    QList<Entry> entries_;
};
