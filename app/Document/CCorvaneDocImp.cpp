/*
 * Keeps the life of one open project. New, Load and AttachAnimationSet each Close whatever was
 * attached. AdoptSet then installs the set as current, together with a fresh settings manager, the
 * Element menu responder, a hold on the static light table and the project's drawing-file layer.
 * Close tells the owner first, then undoes each of these; every step checks its pointer or flag,
 * so it can run with nothing attached. The light-table, onion-skin and grid controls live as long
 * as the object itself.
 */
#include "CCorvaneDocImp.h"

#include "ElementCommandResponder.h"

#include "CCorvaneDocImpOwner.h"

#include "Archive/DB_Exception.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Controls/CAutoLightTableControl.h"
#include "Controls/CGridControl.h"
#include "Controls/CInteractivePlaybackControl.h"
#include "Controls/COnionSkinControl.h"
#include "Controls/DS_StaticLightTableControl.h"
#include "View/CCanvasView.h"
#include "View/CGraphicOps.h"
#include "Manager/TB_TemplateMgr.h"
#include "Preferences/PR_Color.h"
#include "Preferences/PR_Preferences.h"
#include "Project/AS_Settings.h"
#include "Project/CAnimationSetObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Shell/UT_ShellHooks.h"
#include "Storage/DB_AlertPanel.h"
#include "Storage/DB_AnimationSetProject.h"
#include "Storage/DB_DrawingFileCheck.h"
#include "Storage/DB_ErrorList.h"
#include "Storage/DB_DrawingFiles.h"
#include "Storage/DB_ProjectFiles.h"
#include "Text/LocalizedText.h"

#include <cmath>
#include <new>

namespace {

// The drawing window's name in the window list.
constexpr const char* kDrawingWindowName = "DrawingWindow";

} // namespace

// Registers the colour preferences and creates the three view controls that outlive any project,
// then starts with no current set.
CCorvaneDocImp::CCorvaneDocImp(CCorvaneDocImpOwner* owner)
    : m_owner(owner)
{
    PR_Preferences::Instance().Add(&PR_Color::Instance());
    m_autoLightTable = new CAutoLightTableControl();
    m_onionSkin = new COnionSkinControl();
    m_grid = new CGridControl();
    CAnimationSetObj::SetCurrent(nullptr);
}

CCorvaneDocImp::~CCorvaneDocImp()
{
    // Close runs first so the project and its dependents go before these controls; m_settingsMgr
    // is already null after Close, so its delete does nothing.
    Close();
    delete m_autoLightTable;
    delete m_onionSkin;
    delete m_grid;
    delete m_settingsMgr;
}

// Returns false only when the set cannot be allocated, and in that case the previously attached
// project stays attached.
bool CCorvaneDocImp::New()
{
    CAnimationSetObj* set = CreateNewAnimationSet();
    if (!set)
        return false;
    AttachAnimationSet(set);
    // Palette and pens are added after attaching because both helpers act on m_animationSet and do
    // nothing without it.
    AddDefaultPalette();
    AddDefaultPenStyles();
    AnnounceBorn();
    return true;
}

CAnimationSetObj* CCorvaneDocImp::CreateNewAnimationSet()
{
    // Allocation failure yields null instead of throwing; InitNewSet runs only on a constructed
    // set.
    auto* set = new (std::nothrow) CAnimationSetObj();
    if (set)
        set->InitNewSet();
    return set;
}

// Replaces any previous settings manager and responder. Both callers Close first, so each acquire
// here is matched by the single release in Close.
void CCorvaneDocImp::AdoptSet(CAnimationSetObj* set)
{
    m_animationSet = set;
    CAnimationSetObj::SetCurrent(set);
    delete m_settingsMgr;
    m_settingsMgr = new SPO_SettingsMgr();
    DS_StaticLightTableControl::Acquire();
    m_holdsStaticLightTable = true;
    delete m_elementCommands;
    m_elementCommands = new ElementCommandResponder(set);
    // Drawings are read on demand from the project folder while it is open.
    if (!m_fileLayerInstalled) {
        // The layer that was in place before is kept so that Close can restore it; the flag stops
        // a second adopt from recording the project's own layer as the previous one.
        m_previousFileLayer = DB_SetDrawingFileLayer(&DB_GetProjectFileLayer());
        m_fileLayerInstalled = true;
    }
}

void CCorvaneDocImp::AttachAnimationSet(CAnimationSetObj* set)
{
    Close();
    // A null set leaves the document empty after Close.
    if (!set) {
        m_animationSet = nullptr;
        CAnimationSetObj::SetCurrent(nullptr);
        return;
    }
    m_animationSet = set;
    CAnimationSetObj::SetCurrent(set);
    set->SetCurrentScene(set->GetCurrentScene());
    AdoptSet(set);
    // Comes after AdoptSet because the playback control is built from the settings manager
    // AdoptSet created.
    CreatePlaybackControl();
}

bool CCorvaneDocImp::Load(const UT_String& folder)
{
    Close();
    auto* set = new (std::nothrow) CAnimationSetObj();
    // Adopting before reading means the settings manager, responder and project drawing-file layer
    // already exist while DB_LoadProject runs. If allocation fails, loaded stays false and
    // LoadError stays empty.
    if (set)
        AdoptSet(set);
    bool loaded = false;
    m_loadError.clear();
    // A damaged archive raises its own exception kinds; whichever it is,
    // the open fails with nothing attached and the reason kept.
    try {
        // Only a result of exactly 1 counts as success.
        loaded = set && DB_LoadProject(folder, set) == 1;
    } catch (const DB_Exception& error) {
        m_loadError = error.GetMessage().str();
    } catch (const std::exception& error) {
        m_loadError = error.what();
    } catch (...) {
        // Exceptions of unknown kind are reported with the message of a default-constructed
        // DB_Exception.
        m_loadError = DB_Exception().GetMessage().str();
    }
    // The storage refuses a folder whose left-over journal it cannot read or
    // settle without a word of its own.
    if (set && !loaded && m_loadError.empty()) {
        UT_String journal = folder;
        journal += "/save.log";
        m_loadError = DB_LocalizedMessage("DB_UNABLE_TO_RECOVER_SAVE", journal).str();
    }

    if (!loaded) {
        // Close deletes the half-read set and undoes everything AdoptSet installed.
        Close();
        return false;
    }
    set->SetCurrentScene(set->GetCurrentScene());
    CreatePlaybackControl();
    // Marked saved so that a freshly read project is not reported as modified.
    set->MarkSaved(1);
    AnnounceBorn();
    // The unreadable-drawings check comes last, after the owner has been told about the project.
    ReportUnreadableDrawings(folder);
    return true;
}

void CCorvaneDocImp::ReportUnreadableDrawings(const UT_String& folder) const
{
    // At most 11 files are listed: with 14 unreadable files, the first 11 appear, followed by the
    // more-errors line.
    constexpr size_t kListedDrawings = 11;
    const std::vector<UT_String> lines = DB_UnreadableDrawingFiles(*m_animationSet);
    if (lines.empty())
        return;
    // The heading is followed by a blank line, because each listed file adds its own leading
    // newline.
    std::string message = DB_LocalizedMessage("DB_UNREADABLE_DRAWINGS", folder).str() + "\n";
    for (size_t index = 0; index < lines.size() && index < kListedDrawings; ++index)
        message += "\n" + lines[index].str();
    if (lines.size() > kListedDrawings)
        message += "\n" + UT_String::Localized("DB_MORE_ERRORS").str();
    DB_RunCriticalAlert(UT_String::Localized("DB_UNREADABLE_DRAWINGS_TITLE"), UT_String(std::string_view(message)),
                        UT_String::Localized("OKButton"));
}

// The save always writes to the stored project path, so without saveAs the folder only supplies
// the name. For example, /work/Film.prj gives the name Film.
bool CCorvaneDocImp::Save(const UT_String& folder, bool saveAs)
{
    if (!m_animationSet)
        return false;
    if (saveAs)
        m_animationSet->SetProjectPath(folder);
    m_animationSet->SetName(CString_deletePathExtension(CString_lastPathComponent(folder)));
    const bool saved = DB_SaveProject(m_animationSet->GetProjectPath(), m_animationSet) == 1;
    // Modified template catalogs are written only when the project itself was saved.
    if (saved)
        TB_TemplateMgr::Instance().SaveModifiedCatalogs();
    return saved;
}

void CCorvaneDocImp::Close()
{
    // The owner is told while the set still exists.
    if (m_owner)
        m_owner->postDieNotification();
    // Playback goes first, then the Element responder, which was built from the set; both are
    // deleted before the set they refer to.
    delete m_playbackControl;
    m_playbackControl = nullptr;
    delete m_elementCommands;
    m_elementCommands = nullptr;
    if (m_animationSet) {
        TB_TemplateMgr::Instance().ResetFolders();
        CAnimationSetObj* set = m_animationSet;
        // Both m_animationSet and the current set are cleared before the delete, so neither names
        // a set that is being destroyed.
        m_animationSet = nullptr;
        CAnimationSetObj::SetCurrent(nullptr);
        delete set;
    }
    delete m_settingsMgr;
    m_settingsMgr = nullptr;
    if (m_holdsStaticLightTable) {
        DS_StaticLightTableControl::Release();
        m_holdsStaticLightTable = false;
    }
    if (m_fileLayerInstalled) {
        // Restores the drawing-file layer that was in place before AdoptSet installed the
        // project's layer.
        DB_SetDrawingFileLayer(m_previousFileLayer);
        m_previousFileLayer = nullptr;
        m_fileLayerInstalled = false;
    }
}

bool CCorvaneDocImp::IsModified() const
{
    // Modified template catalogs also count, even when no project is attached.
    return (m_animationSet && m_animationSet->IsModified()) || TB_TemplateMgr::Instance().IsModified();
}

void CCorvaneDocImp::SetModified()
{
    if (m_animationSet)
        m_animationSet->SetModified(1);
}

void CCorvaneDocImp::GetProjectSettings(int32_t* cameraWidth, int32_t* cameraHeight, int32_t* frameRate) const
{
    const AS_Settings* settings = m_animationSet ? m_animationSet->GetSettings() : nullptr;
    if (!settings)
        return;
    if (cameraWidth)
        *cameraWidth = settings->m_cameraWidth;
    if (cameraHeight)
        *cameraHeight = settings->m_cameraHeight;
    if (frameRate)
        *frameRate = settings->m_frameRate;
}

bool CCorvaneDocImp::SetProjectSettings(int32_t cameraWidth, int32_t cameraHeight, int32_t frameRate)
{
    AS_Settings* settings = m_animationSet ? m_animationSet->GetSettings() : nullptr;
    if (!settings)
        return false;
    // Returns false, and marks nothing, when all three values already match.
    if (settings->m_cameraWidth == cameraWidth && settings->m_cameraHeight == cameraHeight
        && settings->m_frameRate == frameRate)
        return false;
    settings->m_cameraWidth = cameraWidth;
    settings->m_cameraHeight = cameraHeight;
    settings->m_frameRate = frameRate;
    m_animationSet->ApplySettings();
    // The settings are not a command of the history: without this mark Save
    // would stay disabled and closing would not ask, losing the change.
    m_animationSet->SetModified(1);
    return true;
}

void CCorvaneDocImp::SetProjectPath(const UT_String& path)
{
    if (m_animationSet)
        m_animationSet->SetProjectPath(path);
}

void CCorvaneDocImp::ModeDidSet(int32_t newMode)
{
    // Only entering scene planning does anything: the selection is emptied and observers are told
    // with the current selection kind.
    if (newMode != kUT_ScenePlanningMode)
        return;
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    selection.ClearSelection();
    selection.NotifyObservers(SP_SelectionMgrObserverData{0, selection.GetSelectionKind()});
}

void CCorvaneDocImp::PreferencesChanged()
{
    // Re-announces the current cell through the set's dope-sheet proxy, when both exist.
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->NotifyCurrentCellChanged();
}

UT_Matrix4 CCorvaneDocImp::GetDrawingViewTransform() const
{
    UT_Matrix4 transform = UT_Matrix4::Identity();
    if (UT_Shell_currentMode() != kUT_DrawingMode || !m_owner)
        return transform;
    // The drawing window's view is a drawing view; its class is not named
    // here, so that programs that read projects without windows do not take
    // in the views' platform calls.
    auto* view = reinterpret_cast<CCanvasView*>(m_owner->viewWithName(kDrawingWindowName));
    const CGraphicOps* ops = view ? view->GetGraphicOps() : nullptr;
    if (!ops)
        return transform;
    // The exporters' frames are single precision: each value is narrowed
    // before it is used.
    const UT_Point centre = ops->GetCenter();
    // fmod keeps the sign: 450 degrees becomes 90, which is about 1.5708 radians, while -30 stays
    // -30. The zoom and centre are narrowed to float in the same way.
    const float radians = float(std::fmod(ops->GetRotation(), 360.0) * 3.141592653589793 / 180.0);
    // Translate, then scale, then rotate by the negated angle. This order gives the inverse of the
    // view's pan, zoom and rotation.
    transform.Translate(UT_Vector3(float(-centre.x), float(-centre.y), 0.0f));
    transform.Scale(float(ops->GetZoom()));
    transform.RotateZ(-radians);
    return transform;
}

void CCorvaneDocImp::CreatePlaybackControl()
{
    // Any earlier playback control is deleted, so calling this twice leaves a single control.
    delete m_playbackControl;
    m_playbackControl = new CInteractivePlaybackControl(m_settingsMgr);
    m_playbackControl->GetResponder();
}

void CCorvaneDocImp::AddDefaultPalette()
{
    if (m_animationSet)
        m_animationSet->CreateDefaultPalette();
}

void CCorvaneDocImp::AddDefaultPenStyles()
{
    if (m_animationSet)
        m_animationSet->CreateDefaultPenStyles();
}

void CCorvaneDocImp::AnnounceBorn()
{
    if (m_owner)
        m_owner->postBornNotification();
}

// Create and Destroy pair new with delete. The other entry points return false, return null or do
// nothing when given a null document or path.
CCorvaneDocImp* CCorvaneDocImp_Create(CCorvaneDocImpOwner* owner) { return new CCorvaneDocImp(owner); }
void CCorvaneDocImp_Destroy(CCorvaneDocImp* doc) { delete doc; }
bool CCorvaneDocImp_New(CCorvaneDocImp* doc) { return doc && doc->New(); }
bool CCorvaneDocImp_Load(CCorvaneDocImp* doc, const char* path) { return doc && path && doc->Load(UT_String(path)); }

bool CCorvaneDocImp_Save(CCorvaneDocImp* doc, const char* path, bool saveAs)
{
    return doc && path && doc->Save(UT_String(path), saveAs);
}

void CCorvaneDocImp_Close(CCorvaneDocImp* doc)
{
    if (doc)
        doc->Close();
}

bool CCorvaneDocImp_IsModified(CCorvaneDocImp* doc) { return doc && doc->IsModified(); }

void CCorvaneDocImp_SetProjectPath(CCorvaneDocImp* doc, const char* path)
{
    if (doc && path)
        doc->SetProjectPath(UT_String(path));
}

void CCorvaneDocImp_ModeWillSet(CCorvaneDocImp* doc, int32_t oldMode, int32_t newMode)
{
    if (doc)
        doc->ModeWillSet(oldMode, newMode);
}

void CCorvaneDocImp_ModeDidSet(CCorvaneDocImp* doc, int32_t newMode)
{
    if (doc)
        doc->ModeDidSet(newMode);
}

void CCorvaneDocImp_PreferencesChanged(CCorvaneDocImp* doc)
{
    if (doc)
        doc->PreferencesChanged();
}

void CCorvaneDocImp_GetProjectSettings(CCorvaneDocImp* doc, int32_t* cameraWidth, int32_t* cameraHeight,
                                       int32_t* frameRate)
{
    if (doc)
        doc->GetProjectSettings(cameraWidth, cameraHeight, frameRate);
}

bool CCorvaneDocImp_SetProjectSettings(CCorvaneDocImp* doc, int32_t cameraWidth, int32_t cameraHeight,
                                       int32_t frameRate)
{
    return doc && doc->SetProjectSettings(cameraWidth, cameraHeight, frameRate);
}

CAnimationSetObj* CCorvaneDocImp_GetAnimationSet(CCorvaneDocImp* doc) { return doc ? doc->GetAnimationSet() : nullptr; }
