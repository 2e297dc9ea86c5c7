/*
 * Answers each connect request with an immediate link-failed error line.
 */
#include "refusinglink.h"

#include "connectioncontroller.h"

void RefusingLink::connectRequest()
{
    controller_.route("Error TCPIP!", conn::LinkFailed);
}
