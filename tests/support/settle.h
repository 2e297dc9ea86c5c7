#pragma once
// Lets a desk's start-up end: its talk with the packet engine, and the country file read off the
// window's thread. No engine runs in tests: in radio mode the boxes that start shows are clicked
// away, so a test's own dialog is the only modal window.
#include "desk.h"
#include "homestation.h"
#include "modal.h"
#include "packetenginelink.h"
#include "session.h"
#include "spin.h"

#include <QTest>

inline void settle(Desk &desk)
{
    QVERIFY(spinUntil([&] { return desk.session().engineLink()->setUpFinished(); }));
    closeMessageBoxes(desk);
    QVERIFY(spinUntil([&] { return !desk.session().homeStation().countriesLoading(); }));
}
