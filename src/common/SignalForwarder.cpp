/*
 * Hands out one hub, built on the first call; callers must not delete it.
 */
#include "SignalForwarder.h"

SignalForwarder* SignalForwarder::instance()
{
    static SignalForwarder forwarder;
    return &forwarder;
}
