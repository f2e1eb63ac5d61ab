/*
 * Adapts a CAnimationSetObj to DB_ProjectSet by forwarding each call to the referenced set. It
 * also gives the pointer-taking DB_SaveProject and DB_LoadProject, which wrap the set and call the
 * generic overloads.
 */
#include "Storage/DB_AnimationSetProject.h"

#include "Project/CAnimationSetObj.h"
#include "Storage/DB_ProjectStorage.h"

UT_String DB_AnimationSetProject::GetName() const { return m_set.GetName(); }

void DB_AnimationSetProject::SetName(const UT_String& name) { m_set.SetName(name); }

void DB_AnimationSetProject::SetProjectPath(const UT_String& folder) { m_set.SetProjectPath(folder); }

CPersistentObjBase& DB_AnimationSetProject::GetStoredObject() { return m_set; }

// The set's MarkSaved takes an int, so true becomes 1 and false 0.
void DB_AnimationSetProject::MarkSaved(bool saved) { m_set.MarkSaved(saved ? 1 : 0); }

int DB_SaveProject(const UT_String& folder, CAnimationSetObj* set)
{
    if (!set)
        return 0;
    // The adapter only holds a reference, so it lives just for this call.
    DB_AnimationSetProject project(*set);
    return DB_SaveProject(folder, project);
}

int DB_LoadProject(const UT_String& folder, CAnimationSetObj* set)
{
    if (!set)
        return 0;
    DB_AnimationSetProject project(*set);
    return DB_LoadProject(folder, project);
}
