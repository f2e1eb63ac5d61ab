#pragma once

#include "String/UT_String.h"

class CPersistentObjBase;

// What the project storage needs of the animation set it saves and opens.
// The animation set is reached through this view so that storage does not
// depend on the whole document model.
class DB_ProjectSet {
public:
    virtual ~DB_ProjectSet() = default;

    virtual UT_String GetName() const = 0;
    virtual void SetName(const UT_String& name) = 0;
    virtual void SetProjectPath(const UT_String& folder) = 0;
    // The object stored in the project archive. While it writes itself, it
    // and its scenes and levels record their own files through the DB_
    // functions of the save in progress.
    virtual CPersistentObjBase& GetStoredObject() = 0;
    virtual void MarkSaved(bool saved) = 0;
};
