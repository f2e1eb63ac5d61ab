/*
 * Holds the installed main loop in an atomic, stored with release and loaded with acquire, so
 * threads started after installing see it.
 */
#include "MainLoop/MainLoop.h"

#include <atomic>

namespace {
std::atomic<MainLoop*> g_loop {nullptr};
}

MainLoop* MainLoop_current() { return g_loop.load(std::memory_order_acquire); }
void MainLoop_install(MainLoop* loop) { g_loop.store(loop, std::memory_order_release); }
