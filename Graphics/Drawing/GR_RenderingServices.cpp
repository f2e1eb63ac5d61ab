/*
 * Keeps the installed services in one atomic pointer; the release store pairs with the acquire
 * load, so a reader that sees the pointer also sees the object fully built.
 */
#include "Drawing/GR_RenderingServices.h"

#include <atomic>

namespace {
std::atomic<GR_RenderingServices*> g_renderingServices{nullptr};
} // namespace

void GR_RenderingServices::Install(GR_RenderingServices* services)
{
    g_renderingServices.store(services, std::memory_order_release);
}

GR_RenderingServices* GR_RenderingServices::Installed()
{
    return g_renderingServices.load(std::memory_order_acquire);
}
