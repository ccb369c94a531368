// zebmain: the window program.

#include "StartUp.h"
#include "ZebResources.h"
#include "ZebWindows.h"

int main(int argc, char** argv)
{
    useZebResources();
    return runZebmain(argc, argv, registerZebWindows);
}
