/*
 * Adds colours to, and removes them from, the id-keyed registry without ever replacing or erasing
 * an entry that belongs to another object.
 */
#include "Color/CM_ColorRegistry.h"

#include "Color/CM_BaseColorObj.h"

bool CM_RegisterColor(CM_ColorRegistry& registry, CM_BaseColorObj* color)
{
    return registry.emplace(color->GetId(), color).second;
}

void CM_UnregisterColor(CM_ColorRegistry& registry, const CM_BaseColorObj* color)
{
    auto it = registry.find(color->GetId());
    if (it != registry.end() && it->second == color)
        registry.erase(it);
}
