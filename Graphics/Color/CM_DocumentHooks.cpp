/*
 * Keeps one static set of document hooks. Installing swaps it, and the getter's reference
 * therefore sees every later install.
 */
#include "Color/CM_DocumentHooks.h"

#include <utility>

namespace {

CM_DocumentHooks& Installed()
{
    static CM_DocumentHooks hooks;
    return hooks;
}

}

CM_DocumentHooks CM_InstallDocumentHooks(CM_DocumentHooks hooks) { return std::exchange(Installed(), std::move(hooks)); }

const CM_DocumentHooks& CM_GetDocumentHooks() { return Installed(); }
