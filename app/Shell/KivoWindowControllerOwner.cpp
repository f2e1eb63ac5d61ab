/*
 * Holds the installed owner in one file-local pointer, which the latest install replaces.
 */
#include "Shell/KivoWindowControllerOwner.h"

namespace {
KivoWindowControllerOwner* g_owner = nullptr;
}

KivoWindowControllerOwner* kivoOwner()
{
    return g_owner;
}

void KivoWindowControllerOwner_install(KivoWindowControllerOwner* owner)
{
    g_owner = owner;
}
