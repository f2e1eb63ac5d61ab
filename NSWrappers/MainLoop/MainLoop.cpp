#include "MainLoop/MainLoop.h"

namespace {
MainLoop* g_loop = nullptr;
}

MainLoop* MainLoop_current() { return g_loop; }
void MainLoop_install(MainLoop* loop) { g_loop = loop; }
