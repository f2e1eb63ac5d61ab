#pragma once

#include "PropertyList/PlistValue.h"

// What the binder, its categories and its commands share: a shortcut change
// is first only marked; it reaches the stored binding dictionary and the
// command's target server when the owner syncs.
class UISyncProtocol {
public:
    virtual ~UISyncProtocol() = default;
    virtual void markDirty() = 0;
    virtual bool needsConnectionSyncing() const = 0;
    virtual bool needsDefaultsSyncing() const = 0;
    virtual void syncConnection() = 0;
    virtual void syncDefaultsToDictionary(PlistValue::Dictionary& dictionary) = 0;
    // A null dictionary changes nothing.
    virtual void adoptDefaultsFromDictionary(const PlistValue::Dictionary* dictionary) = 0;
};
