#pragma once
// Lets a desk's start-up talk with the packet engine end. No engine runs in tests: in radio mode
// the boxes that start shows are clicked away, so a test's own dialog is the only modal window.
#include "desk.h"
#include "modal.h"
#include "packetenginelink.h"
#include "session.h"
#include "spin.h"

#include <QTest>

inline void settle(Desk &desk)
{
    QVERIFY(spinUntil([&] { return desk.session().engineLink()->setUpFinished(); }));
    closeMessageBoxes(desk);
}
