// Loader entry point of Orvane.dll. The run-time's own start-up and clean-up
// run around it; the library needs nothing at any of the four reasons (the
// generator seeds itself on its first draw).
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
