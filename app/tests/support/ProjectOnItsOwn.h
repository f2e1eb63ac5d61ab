#pragma once

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Document/CCorvaneDocImp.h"
#include "Document/CCorvaneDocImpOwner.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Scene/CDopeSheetObj.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"

#include <string>

// A project's engine side on its own, as the tests write projects for the
// program to open and read back what it saved: no shell hears of the
// document's birth and death.
class QuietDocImpOwner final : public CCorvaneDocImpOwner {
public:
    void postBornNotification() override {}
    void postDieNotification() override {}
};

// Every persistent type a saved project holds, registered before one is
// written or read.
inline void RegisterProjectTypes()
{
    Foundation_RegisterPersistentTypes();
    Bitmaps_RegisterPersistentTypes();
    Graphics_RegisterPersistentTypes();
    DragDrop_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();
}

// Registers the project's types on construction, before anything built
// after it (as a base, before the members of the class built on it).
struct ProjectTypesRegistered {
    ProjectTypesRegistered() { RegisterProjectTypes(); }
};

// A project document on its own, to write a project the program opens or to
// read back what it saved.
struct ProjectOnItsOwn : ProjectTypesRegistered {
    ProjectOnItsOwn() : doc(&owner) {}
    // Starts a new project; `why` says what failed.
    bool New(std::string& why)
    {
        if (doc.New())
            return true;
        why = "no new project";
        return false;
    }

    QuietDocImpOwner owner;
    CCorvaneDocImp doc;
};

// The scene's first drawing element, the one a new scene starts with.
inline AS_DrawingLevelObj* FirstDrawingLevel(CDopeSheetObj* scene)
{
    for (int32_t i = 0; i < scene->GetLevelCount(); ++i)
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelAtEntry(i)))
            return level;
    return nullptr;
}
