/*
 * Hands out the installed host services, or a console host when none is set.
 */
#include "HostServices.h"

#include "ConsoleHost.h"

namespace {

HostServices& consoleHost()
{
    static ConsoleHost console;
    return console;
}

HostServices* currentHost = nullptr;

} // namespace

HostServices& host()
{
    return currentHost ? *currentHost : consoleHost();
}

// Null selects the console; pass the returned pointer, even null, back to restore.
HostServices* setHost(HostServices* services)
{
    HostServices* previous = currentHost;
    currentHost = services;
    return previous;
}
