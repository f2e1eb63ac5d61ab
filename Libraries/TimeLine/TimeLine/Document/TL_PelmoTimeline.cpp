/*
 * Keeps the timeline's frames in step with the scene-planning settings, and its layer list in step
 * with the document's dope sheet. Each frame setter updates the base timeline first. PassOn then
 * writes the value into the settings and notifies the other observers, but only when the value
 * differs, so the echo that comes back through SettingsUpdate stops without looping. Dope-sheet
 * records rebuild the layer list and, unless the playback range is free, refit the range to the
 * shown frames. SetDocument swaps both observer registrations from the old document and settings
 * to the new ones.
 */
#include "Document/TL_PelmoTimeline.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Drag/TL_DDDragObjectTypes.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Project/CAnimationSetObj.h"
#include "String/UT_String.h"

#include <algorithm>

// The outline and both track views get the same accepted drag types, so levels, files and level
// lists can be dropped on any of them.
TL_PelmoTimeline::TL_PelmoTimeline(TimelineControllerRef controller) : m_list(controller)
{
    TL_DDDragObjectTypes types;
    types.Add(&DD_DragBitmapLevelDescriptor::GetClassType());
    types.Add(&DD_DragVectorLevelDescriptor::GetClassType());
    types.Add(&DD_DragCameraLevelDescriptor::GetClassType());
    types.Add(&DD_DragPegLevelDescriptor::GetClassType());
    types.Add(&DD_DragSoundLevelDescriptor::GetClassType());
    types.Add(&DD_DragTemplateFileDescriptor::GetClassType());
    types.Add(&DD_DragSoundFileDescriptor::GetClassType());
    types.Add(&DD_DragImageFileDescriptor::GetClassType());
    types.Add(&DD_DragMovieFileDescriptor::GetClassType());
    types.Add(&DD_DragLevelDescriptorList::GetClassType());
    m_outline.AddAcceptedTypes(types);
    m_mainTracks.AddAcceptedTypes(types);
    m_extraTracks.AddAcceptedTypes(types);
    SetLayerList(&m_list);
}

// Unregisters from the bound document's dope-sheet proxy and from the settings, so neither calls
// back into a destroyed timeline.
TL_PelmoTimeline::~TL_PelmoTimeline()
{
    LeaveBroadcaster();
    if (m_settings)
        m_settings->RemoveObserver(this);
    m_settings = nullptr;
    // The layer list leaves the selection manager itself.
}

// Finds the document through the layer list, so it must run while the list still holds the
// document whose proxy was joined.
void TL_PelmoTimeline::LeaveBroadcaster()
{
    CAnimationSetObj* document = m_list.GetDocument();
    if (AS_DopeSheetNotifProxy* proxy = document ? document->GetDopeSheetNotifProxy() : nullptr)
        proxy->RemoveObserver(this);
}

void TL_PelmoTimeline::SetDocument(CAnimationSetObj* document, SP_SelectionMgrObservable* manager,
                                   SPO_SettingsMgr* settings)
{
    // Rebinding the same document returns at once and leaves the observer registrations as they
    // are.
    if (document == m_list.GetDocument())
        return;
    // Leaving the old proxy has to come before m_list.SetDocument, which replaces the document
    // LeaveBroadcaster looks up.
    LeaveBroadcaster();
    if (AS_DopeSheetNotifProxy* proxy = document ? document->GetDopeSheetNotifProxy() : nullptr)
        proxy->AddObserver(this);
    m_list.SetDocument(document, manager, settings);
    SetLayerList(&m_list);
    if (m_settings)
        m_settings->RemoveObserver(this);
    m_settings = settings;
    if (!m_settings)
        return;
    m_settings->AddObserver(this);
    // The frame comes from the settings, so PassOn finds it equal and sends nothing back.
    SetCurrentFrame(m_settings->GetCurrentFrame());
    // A bound range is refitted from the shown frames and written into the settings. A free range
    // instead adopts the start and end the settings already hold.
    if (!m_rangeFree) {
        FitPlaybackRange();
    } else {
        SetStartFrame(m_settings->GetStartFrame(), 1);
        SetEndFrame(m_settings->GetEndFrame(), 1);
    }
}

void TL_PelmoTimeline::PassOn(int32_t kind, int frame)
{
    if (!m_settings)
        return;
    // held is the settings' value of the same kind; any kind other than start or end is treated as
    // the current frame.
    const int32_t held = kind == SPO_SettingsUpdateData::kStartFrame ? m_settings->GetStartFrame()
                         : kind == SPO_SettingsUpdateData::kEndFrame ? m_settings->GetEndFrame()
                                                                      : m_settings->GetCurrentFrame();
    // An equal value only refreshes the track views. This is how SettingsUpdate's calls end
    // without notifying anyone again.
    if (held == frame) {
        m_list.UpdateTrackViews();
        return;
    }
    if (kind == SPO_SettingsUpdateData::kStartFrame)
        m_settings->SetStartFrame(frame);
    else if (kind == SPO_SettingsUpdateData::kEndFrame)
        m_settings->SetEndFrame(frame);
    else
        m_settings->SetCurrentFrame(frame);
    SPO_SettingsUpdateData data;
    data.kind = kind;
    // Passing this timeline as sender marks the record as its own.
    m_settings->NotifyObservers(data, this);
}

void TL_PelmoTimeline::SetStartFrame(int frame, int flag)
{
    TL_Timeline::SetStartFrame(frame, flag);
    PassOn(SPO_SettingsUpdateData::kStartFrame, frame);
}

void TL_PelmoTimeline::SetEndFrame(int frame, int flag)
{
    TL_Timeline::SetEndFrame(frame, flag);
    PassOn(SPO_SettingsUpdateData::kEndFrame, frame);
}

void TL_PelmoTimeline::SetCurrentFrame(int frame)
{
    TL_Timeline::SetCurrentFrame(frame);
    PassOn(SPO_SettingsUpdateData::kCurrentFrame, frame);
}

void TL_PelmoTimeline::StoreStartFrame(int frame)
{
    m_startFrame = frame;
    // Each track view keeps its end and moves only its start.
    for (TL_TracksViewImpl* tracks : {&m_mainTracks, &m_extraTracks})
        tracks->SetRange(frame, tracks->GetRangeEnd());
}

void TL_PelmoTimeline::StoreEndFrame(int frame)
{
    m_endFrame = frame;
    // Each track view keeps its start and moves only its end.
    for (TL_TracksViewImpl* tracks : {&m_mainTracks, &m_extraTracks})
        tracks->SetRange(tracks->GetRangeStart(), frame);
}

void TL_PelmoTimeline::SetPlaybackRangeFree(bool free)
{
    m_rangeFree = free ? 1 : 0;
    // A bound range makes the track views follow the scene, and the range is refitted at once.
    m_mainTracks.SetRangeFollowsScene(!free);
    m_extraTracks.SetRangeFollowsScene(!free);
    if (!free)
        FitPlaybackRange();
}

void TL_PelmoTimeline::FitPlaybackRange()
{
    const int first = m_list.GetFirstShownFrame();
    SetStartFrame(first, 0);
    // Example: a first shown frame of 10 and a count of 24 give start 10 and end 33. A count of 0
    // becomes 1, so the end then equals the start.
    const int count = std::max(m_list.GetLastShownFrame(true), 1);
    SetEndFrame(first + count - 1, 0);
}

void TL_PelmoTimeline::SettingsUpdate(const SPO_SettingsUpdateData& data)
{
    if (!m_settings)
        return;
    // The settings hold the value already: this only brings the views in
    // step and sends nothing on.
    switch (data.kind) {
    case SPO_SettingsUpdateData::kCurrentFrame:
        SetCurrentFrame(m_settings->GetCurrentFrame());
        break;
    case SPO_SettingsUpdateData::kStartFrame:
        SetStartFrame(m_settings->GetStartFrame(), 1);
        break;
    case SPO_SettingsUpdateData::kEndFrame:
        SetEndFrame(m_settings->GetEndFrame(), 1);
        break;
    default:
        break;
    }
}

void TL_PelmoTimeline::OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data)
{
    const int32_t mask = data.reason;
    // An element about to go is still there; the record after it counts.
    if (mask == AS_DopeSheetUpdateData::kLevelWillBeRemoved)
        return;
    const bool sceneGone =
        mask == AS_DopeSheetUpdateData::kSceneSwitched || mask == AS_DopeSheetUpdateData::kSceneWillBeDeleted;
    // A switched or deleted scene empties the list first, so the rebuild starts from nothing
    // instead of from the old scene's rows.
    if (sceneGone)
        m_list.Clear();
    m_list.Rebuild();
    SetLayerList(&m_list);
    // A change may have taken a sound's file away: waveforms drawn from it
    // would show nothing true.
    RefreshWaveformFlag();
    // The refit comes after the rebuild so the range matches the rebuilt list's shown frames.
    if (!m_rangeFree)
        FitPlaybackRange();
    if (sceneGone) {
        // Selection and solo are reset only after a scene change, once the new rows exist.
        m_list.SetRowSelection(TL_Selection());
        m_list.SetSolo(false);
    }
    // Scene-element records with reasons 29 to 31 skip the view update. Every other record updates
    // the views, passing whether the scene was switched.
    const bool pathPoint = mask >= 29 && mask <= 31;
    if (!(data.kind == AS_DopeSheetUpdateData::kSceneElements && pathPoint))
        m_list.UpdateViews(mask == AS_DopeSheetUpdateData::kSceneSwitched);
}

void TL_PelmoTimeline::AskCurrentFrame(TimelineControllerRef controller)
{
    // The dialog counts frames from 1 while the timeline counts from 0: entering 12 sets frame 11,
    // and values outside 1 to the maximum frame are clamped first.
    int value = GetCurrentFrame() + 1;
    const int maximum = m_list.GetMaxFrame();
    if (TimelineControllerRef_askForInteger(controller, &value, UT_String::Localized("TL_CHANGECURRENTFRAMETITLE"),
                                            UT_String::Localized("TL_CHANGECURRENTFRAMECAPTION"), 1, maximum))
        SetCurrentFrame(std::clamp(value, 1, maximum) - 1);
}

void TL_PelmoTimeline::AskStartFrame(TimelineControllerRef controller)
{
    int value = m_startFrame + 1;
    // The start may go up to the end frame, shown counting from 1; max(1, maximum) keeps
    // std::clamp's lower bound at or below its upper bound.
    const int maximum = m_endFrame + 1;
    if (TimelineControllerRef_askForInteger(controller, &value,
                                            UT_String::Localized("TL_CHANGEPLAYBACKSTARTFRAMETITLE"),
                                            UT_String::Localized("TL_CHANGESTARTFRAMECAPTION"), 1, maximum))
        SetStartFrame(std::clamp(value, 1, std::max(1, maximum)) - 1, 0);
}

void TL_PelmoTimeline::AskEndFrame(TimelineControllerRef controller)
{
    int value = m_endFrame + 1;
    // The end may not fall below the start. max(minimum, maximum) keeps std::clamp's bounds
    // ordered when the maximum frame lies before the start.
    const int minimum = m_startFrame + 1;
    const int maximum = m_list.GetMaxFrame();
    if (TimelineControllerRef_askForInteger(controller, &value,
                                            UT_String::Localized("TL_CHANGEPLAYBACKENDFRAMETITLE"),
                                            UT_String::Localized("TL_ENTERNEWENDFRAME"), minimum, maximum))
        SetEndFrame(std::clamp(value, minimum, std::max(minimum, maximum)) - 1, 0);
}
