#pragma once

#include "Storage/DB_ProjectSet.h"

class CAnimationSetObj;

// The project storage's view of an animation set.
class DB_AnimationSetProject final : public DB_ProjectSet {
public:
    explicit DB_AnimationSetProject(CAnimationSetObj& set) : m_set(set) {}

    UT_String GetName() const override;
    void SetName(const UT_String& name) override;
    void SetProjectPath(const UT_String& folder) override;
    CPersistentObjBase& GetStoredObject() override;
    void MarkSaved(bool saved) override;

private:
    CAnimationSetObj& m_set;
};

// The document's calls: DB_SaveProject and DB_LoadProject on an animation
// set. A null set fails (0).
int DB_SaveProject(const UT_String& folder, CAnimationSetObj* set);
int DB_LoadProject(const UT_String& folder, CAnimationSetObj* set);
