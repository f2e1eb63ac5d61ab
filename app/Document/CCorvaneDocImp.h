#pragma once

#include <string>

#include "Geometry/UT_Matrix4.h"
#include "String/UT_String.h"

#include <cstdint>

class CAnimationSetObj;
class DB_DrawingFileLayer;
class ElementCommandResponder;
class CAutoLightTableControl;
class CCorvaneDocImpOwner;
class CGridControl;
class CInteractivePlaybackControl;
class COnionSkinControl;
class SPO_SettingsMgr;

// The engine side of the open project: the animation set and the objects
// whose life follows the project (scene-planning settings, in-view
// playback, the drawing view's light tables, onion skin and grid). At most
// one project is attached at a time; gCurrentAnimationSet always names it
// (null while none is).
class CCorvaneDocImp {
public:
    explicit CCorvaneDocImp(CCorvaneDocImpOwner* owner);
    ~CCorvaneDocImp();
    CCorvaneDocImp(const CCorvaneDocImp&) = delete;
    CCorvaneDocImp& operator=(const CCorvaneDocImp&) = delete;

    // A new untitled project with the default palette and pens.
    bool New();
    // Reads the project folder. On failure nothing stays attached, and a
    // project whose archive could not be read says why in LoadError(). A
    // project opened with drawing files that cannot be read says so in one
    // alert naming each file and why.
    bool Load(const UT_String& folder);
    // Why the last Load failed: the archive could not be read, or a journal
    // left by an interrupted save could not be read or settled; empty after
    // a success.
    const std::string& LoadError() const { return m_loadError; }
    // Writes the project into the folder through the journalled project
    // save; the archive takes the folder's name. With `saveAs` the folder
    // becomes the project's path first.
    bool Save(const UT_String& folder, bool saveAs);
    void Close();
    bool IsModified() const;
    // Marks the project as changed (nothing happens without one).
    void SetModified();

    // Camera size and frame rate; the outputs stay untouched without a
    // project.
    void GetProjectSettings(int32_t* cameraWidth, int32_t* cameraHeight, int32_t* frameRate) const;
    // Stores them when any differs, applies them to every scene and marks
    // the project modified. Answers whether anything changed.
    bool SetProjectSettings(int32_t cameraWidth, int32_t cameraHeight, int32_t frameRate);
    void SetProjectPath(const UT_String& path);

    void ModeWillSet(int32_t oldMode, int32_t newMode) {}
    void ModeDidSet(int32_t newMode);
    void PreferencesChanged();
    // How the drawing view frames the drawing, for playback and export: in
    // drawing mode its inverse pan, zoom and rotation (a point moves by minus
    // the view centre, is scaled by the zoom, then turned by minus the view
    // rotation); the identity in the other modes and while the drawing
    // window has no engine view.
    UT_Matrix4 GetDrawingViewTransform() const;

    CCorvaneDocImpOwner* GetOwner() const { return m_owner; }
    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    SPO_SettingsMgr* GetSettingsMgr() const { return m_settingsMgr; }
    CInteractivePlaybackControl* GetPlaybackControl() const { return m_playbackControl; }
    CAutoLightTableControl* GetAutoLightTableControl() const { return m_autoLightTable; }
    COnionSkinControl* GetOnionSkinControl() const { return m_onionSkin; }
    CGridControl* GetGridControl() const { return m_grid; }

    CAnimationSetObj* CreateNewAnimationSet();
    void AttachAnimationSet(CAnimationSetObj* set);
    void CreatePlaybackControl();
    void AddDefaultPalette();
    void AddDefaultPenStyles();

private:
    void AdoptSet(CAnimationSetObj* set);
    void AnnounceBorn();
    // One alert listing the drawing files the opened project refers to but
    // cannot read; the project stays open and keeps every reference.
    void ReportUnreadableDrawings(const UT_String& folder) const;

    CCorvaneDocImpOwner* m_owner;
    std::string m_loadError;
    CAnimationSetObj* m_animationSet = nullptr;
    SPO_SettingsMgr* m_settingsMgr = nullptr;
    CInteractivePlaybackControl* m_playbackControl = nullptr;
    CAutoLightTableControl* m_autoLightTable = nullptr;
    COnionSkinControl* m_onionSkin = nullptr;
    CGridControl* m_grid = nullptr;
    // The Element menu's commands while a project is attached.
    ElementCommandResponder* m_elementCommands = nullptr;
    bool m_holdsStaticLightTable = false;
    // The drawing-file layer in place before the project's was installed.
    DB_DrawingFileLayer* m_previousFileLayer = nullptr;
    bool m_fileLayerInstalled = false;
};

// Plain entry points for the window side; each accepts a null document.
CCorvaneDocImp* CCorvaneDocImp_Create(CCorvaneDocImpOwner* owner);
void CCorvaneDocImp_Destroy(CCorvaneDocImp* doc);
bool CCorvaneDocImp_New(CCorvaneDocImp* doc);
bool CCorvaneDocImp_Load(CCorvaneDocImp* doc, const char* path);
bool CCorvaneDocImp_Save(CCorvaneDocImp* doc, const char* path, bool saveAs);
void CCorvaneDocImp_Close(CCorvaneDocImp* doc);
bool CCorvaneDocImp_IsModified(CCorvaneDocImp* doc);
void CCorvaneDocImp_SetProjectPath(CCorvaneDocImp* doc, const char* path);
void CCorvaneDocImp_ModeWillSet(CCorvaneDocImp* doc, int32_t oldMode, int32_t newMode);
void CCorvaneDocImp_ModeDidSet(CCorvaneDocImp* doc, int32_t newMode);
void CCorvaneDocImp_PreferencesChanged(CCorvaneDocImp* doc);
void CCorvaneDocImp_GetProjectSettings(CCorvaneDocImp* doc, int32_t* cameraWidth, int32_t* cameraHeight,
                                       int32_t* frameRate);
bool CCorvaneDocImp_SetProjectSettings(CCorvaneDocImp* doc, int32_t cameraWidth, int32_t cameraHeight,
                                       int32_t frameRate);
CAnimationSetObj* CCorvaneDocImp_GetAnimationSet(CCorvaneDocImp* doc);
