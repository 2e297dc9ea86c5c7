#pragma once
// Stands in for a link that cannot be used: every connect request fails at once, so the
// controller goes idle and retries 120 seconds later, as with a node that refuses.
#include "ports.h"

class ConnectionController;

class RefusingLink : public Link
{
public:
    explicit RefusingLink(ConnectionController &controller) : controller_(controller) {}
    void connectRequest() override;
    void disconnectRequest(const QByteArray &) override {}
    void send(const QByteArray &, const QByteArray &, char) override {}

private:
    ConnectionController &controller_;
};
