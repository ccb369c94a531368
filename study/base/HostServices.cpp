#include "HostServices.h"

#include "ConsoleHost.h"

namespace {

HostServices& consoleHost()
{
    // Never destroyed: destructors of other process-wide objects may still report through it.
    static ConsoleHost* const console = new ConsoleHost();
    return *console;
}

HostServices* currentHost = nullptr;

} // namespace

HostServices& host()
{
    return currentHost ? *currentHost : consoleHost();
}

HostServices* setHost(HostServices* services)
{
    HostServices* previous = currentHost;
    currentHost = services;
    return previous;
}
