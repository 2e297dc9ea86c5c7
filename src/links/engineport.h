#pragma once
// Where finished engine records go: the packet-engine link pokes them to the engine. The spot
// re-announcer and the link's other senders write through it.
#include <QByteArray>

class EnginePort
{
public:
    virtual ~EnginePort() = default;
    virtual void poke(const QByteArray &record) = 0;
};
