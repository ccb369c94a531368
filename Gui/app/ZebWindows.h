#pragma once
// Registers every window class of zebmain (the framework's registers at start-up).
void registerZebWindows();
