/*
 * Fills the three radio-mode values in one call, each read from its own settings key.
 */
#include "radiocalls.h"

#include "settings.h"

RadioCalls RadioCalls::read(const Settings &settings)
{
    RadioCalls calls;
    calls.port = settings.read(keys::Port);
    calls.myCall = settings.read(keys::MyCall);
    calls.clusterCall = settings.read(keys::ClusterCall);
    return calls;
}
