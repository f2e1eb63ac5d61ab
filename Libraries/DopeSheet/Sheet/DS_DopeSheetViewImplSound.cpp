// The sheet's sound column: what a sound cell shows, its wave form, and the
// sound and lip-sync edits.
#include "Sheet/DS_DopeSheetViewImpl.h"

#include "Bridge/DS_SoundCellData.h"
#include "Bridge/DopeSheetViewControllerBridge.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Edit/SE_EditSoundLevelCmd.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "SoundCommands/DC_ChangeSoundDescCommand.h"
#include "SoundCommands/DC_ImportSoundCommand.h"
#include "SoundCommands/DC_RemoveSoundCommand.h"
#include "Text/LocalizedText.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Mouth shapes run from 1 to 8, and the eighth is X. Any value outside that range is shown as X.
constexpr int32_t kSoundMouthX = 8;
// The menu offers this many recent sounds, whatever the engine keeps.
constexpr int32_t kSoundRecentShown = 10;

AS_SoundLevel* SoundLevelOf(AS_DopeSheetLevelObj* element)
{
    // The kind check runs first, so dynamic_cast runs only for elements that report the sound
    // kind. A null element or any other kind gives null.
    return element && element->GetKind() == kAS_SoundKind ? dynamic_cast<AS_SoundLevel*>(element) : nullptr;
}

// Every sound command and query below acts on the element of the shared current cell.
AS_SoundLevel* CurrentSoundLevel() { return SoundLevelOf(AS_GetCurrentCell().GetLevel()); }

// Every sound command and query below acts on the frame of that same current cell.
int32_t CurrentSoundFrame() { return AS_GetCurrentCell().GetFrame(); }

// A sample index of `n` for a time into a sound of `duration` seconds, held
// to 0 .. n before it becomes an integer.
int64_t SoundSampleIndex(double seconds, double n, double duration)
{
    // For a 10-second sound with n = 1000, 2.5 s gives 250. The test !(index > 0) also sends NaN
    // to 0, and infinite or too-large values become n before the cast.
    const double index = seconds * n / duration;
    if (!(index > 0))
        return 0;
    return index >= n ? static_cast<int64_t>(n) : static_cast<int64_t>(index);
}

} // namespace

// ---------------------------------------------------------------- cells

bool DS_DopeSheetViewImpl::BuildSoundCellData(AS_DopeSheetLevelObj* element, int32_t frame, _SoundCellData& data,
                                              UT_String& text) const
{
    // A non-sound element gives false, so the caller sends nothing and the window keeps what it
    // last showed in that cell.
    AS_SoundLevel* level = SoundLevelOf(element);
    if (!level)
        return false;
    // State 2 produces no cell data. State 0 builds a mouth cell, and any other state builds a
    // wave cell.
    const int32_t state = level->GetLipSyncState(frame);
    if (state == 2)
        return false;
    _SoundCellData cell;
    // The thumbnail toggle also decides whether the wave form is drawn.
    cell.showWave = m_showThumbnails ? 1 : 0;
    int32_t soundId = 0;
    // The time range is fetched for both cell kinds. Its sound id is kept only when the range was
    // found, so an untimed mouth cell carries sound id 0.
    const bool timed = level->GetFrameTimeRange(frame, soundId, cell.wave.startTime, cell.wave.endTime,
                                                cell.wave.clippedEndTime);
    cell.wave.soundId = timed ? soundId : 0;
    if (state == 0) {
        int32_t shape = level->GetMouthValueAt(frame);
        // Shape 3 gives 'C'. Shape 0 or 9 is replaced by 8 and shows 'X'.
        if (shape < 1 || shape > kSoundMouthX)
            shape = kSoundMouthX;
        cell.type = 1;
        // The eighth mouth is X, not the letter after G.
        cell.lipSync.mouth = shape == kSoundMouthX ? 'X' : static_cast<char>('A' + shape - 1);
        text = level->GetMouthShapeAt(frame);
    } else {
        // A wave cell that cannot say where it lies in its sound draws
        // nothing: it is left as a frame without sound.
        if (!timed)
            return false;
        cell.type = 0;
        text = level->GetCellLabel(frame);
    }
    // The cell is built in a local and copied out only here. Every false return therefore leaves
    // both data and text as the caller had them.
    data = cell;
    return true;
}

void DS_DopeSheetViewImpl::RefreshSoundCell(AS_DopeSheetLevelObj* element, int32_t column, int32_t frame)
{
    _SoundCellData data;
    UT_String text;
    if (!BuildSoundCellData(element, frame, data, text))
        return;
    // The text goes to the window first, with a null image, and then the sound data for the same
    // column and frame.
    DopeSheetViewControllerRef_setTextAndImage(m_window, text.c_str(), nullptr, column, frame);
    DopeSheetViewControllerRef_setSoundData(m_window, &data, column, frame);
}

void DS_DopeSheetViewImpl::RefreshSoundColumn(int32_t column)
{
    AS_CompositionOrder* order = GetOrder();
    // The column is a display position, turned into an element through the order.
    AS_DopeSheetLevelObj* element = order ? order->GetLevelAt(column) : nullptr;
    if (!SoundLevelOf(element))
        return;
    // A sound may play on past the scene's last picture.
    const int32_t length =
        std::max(AS_CellIterator(GetScene(), order).GetSceneLength(), element->GetLastExposedFrame());
    // The loop is inclusive, so a length of 24 refreshes 25 cells, frames 0 through 24.
    for (int32_t frame = 0; frame <= length; ++frame)
        RefreshSoundCell(element, column, frame);
}

// ---------------------------------------------------------------- wave form

void DS_DopeSheetViewImpl::DrawSoundWave(cairo_t* context, const _SoundCellData* data, double width, double height,
                                         double left, double top)
{
    if (!context || !data)
        return;
    // The sound is looked up by id in the global engine. If it is not found, nothing is drawn, not
    // even the centre lines.
    MMX_SoundBuffer* sound = MMX_SoundEngine::GetInstance().FindSound(data->wave.soundId);
    if (!sound)
        return;
    // The overview is decoded once, on first use, and kept: reading the file
    // again on every cell drawn would cost a decode per cell.
    int32_t channels = 0;
    const std::vector<int8_t>& samples = sound->GetWaveformSamples(channels);
    const double duration = sound->GetFileSeconds();
    // Samples are interleaved by channel, and the stride is at least 1. For example, 2000 stereo
    // samples give n = 1000 per channel.
    const int64_t stride = std::max(channels, 1);
    const int64_t n = static_cast<int64_t>(samples.size()) / stride;

    // A time of -1.0 means unset. The start then falls back to 0, and both ends fall back to the
    // whole file's duration.
    const double start = data->wave.startTime == -1.0 ? 0.0 : data->wave.startTime;
    const double frameEnd = data->wave.endTime == -1.0 ? duration : data->wave.endTime;
    const double end = data->wave.clippedEndTime == -1.0 ? duration : data->wave.clippedEndTime;

    cairo_save(context);
    cairo_set_line_width(context, 1.0);
    cairo_set_source_rgba(context, 0.0, 0.0, 0.0, 1.0);
    cairo_new_path(context);
    // Mono draws one centre line at half the width. Stereo draws two, at a quarter and at three
    // quarters. With width 101, h = 50 and q = 25, so stereo centres lie at left+25 and left+75.
    const double h = std::floor(width / 2);
    const double q = std::floor(width / 4);
    const bool stereo = channels > 1;
    const double centres[2] = {stereo ? left + q : left + h, left + 3 * q};
    const int traces = stereo ? 2 : 1;
    for (int t = 0; t < traces; ++t) {
        // The centre lines join the same path as the traces. They are stroked even when no samples
        // can be drawn.
        cairo_move_to(context, centres[t], top);
        cairo_line_to(context, centres[t], top + height);
    }

    // These checks keep the divisions below finite: n and duration are positive, every time is
    // finite, and frameEnd > start makes the span nonzero.
    const bool drawable = n > 0 && duration > 0 && std::isfinite(duration) && std::isfinite(start) &&
                          std::isfinite(frameEnd) && std::isfinite(end) && frameEnd > start && height >= 0;
    if (drawable) {
        const int64_t first = SoundSampleIndex(start, double(n), duration);
        const int64_t last = SoundSampleIndex(end, double(n), duration);
        // The step is the number of vertical pixels per sample. With height 20, a frame span of
        // 0.04 s, a 10 s sound and n = 1000, each sample lasts 0.01 s, so step = 20 / 0.04 * 0.01
        // = 5.
        const double step = height / (frameEnd - start) * duration / double(n);
        if (first < last && step > 0 && std::isfinite(step)) {
            int64_t count = last - first;
            // The count is capped to the samples that fit in height + 1 pixels. In the example,
            // floor(21 / 5) = 4 samples are drawn.
            const double fitting = std::floor((height + 1) / step);
            if (fitting < double(count))
                count = static_cast<int64_t>(fitting);
            // A full int8 sample swings half the width in mono (128 * width / 256) and a quarter
            // of the width in stereo.
            const double scale = width / (stereo ? 512.0 : 256.0);
            for (int t = 0; t < traces; ++t) {
                cairo_move_to(context, centres[t], top);
                for (int64_t i = 0; i < count; ++i) {
                    // The index (first + i) * stride + t picks channel t of sample first + i.
                    // Positive values are drawn to the left of the centre line.
                    const int8_t s = samples[std::size_t((first + i) * stride + t)];
                    cairo_line_to(context, centres[t] - s * scale, top + double(i) * step);
                }
            }
        }
    }
    // One stroke draws every line. Save and restore give the caller back its own source colour and
    // line width.
    cairo_stroke(context);
    cairo_restore(context);
}

// ---------------------------------------------------------------- edits

bool DS_DopeSheetViewImpl::GetRecentSound(int32_t index, UT_String& path)
{
    // Indexes from 10 on are refused even when the engine keeps more files, and so are indexes
    // past the list's end. Both cases leave the path untouched.
    if (index < 0 || index >= kSoundRecentShown)
        return false;
    const std::vector<UT_String>& recent = MMX_SoundEngine::GetInstance().GetRecentFiles();
    if (static_cast<std::size_t>(index) >= recent.size())
        return false;
    path = recent[std::size_t(index)];
    return true;
}

void DS_DopeSheetViewImpl::ImportSound(int32_t recentIndex)
{
    UT_String path;
    // A negative index asks through the engine's file chooser. If no path comes back, the
    // empty-path test below ends the import.
    if (recentIndex < 0)
        MMX_SoundEngine::GetInstance().ChooseSoundFile(path);
    else
        GetRecentSound(recentIndex, path);
    AS_SoundLevel* level = CurrentSoundLevel();
    // Nothing is imported unless the current element is a sound and a scene is open.
    if (path.IsEmpty() || !level || !GetScene())
        return;
    const int32_t frame = CurrentSoundFrame();
    const AS_DopeSheetCellIterator cells(AS_GetCurrentCell());
    // The import runs at once: the history only learns its inverse, so a
    // failed import leaves no empty step behind.
    DC_ImportSoundCommand command(m_document, 1, cells, frame, path, 0, GetScene()->GetSceneId());
    // Execute returns the inverse command. Only a non-null inverse is recorded, under the
    // localized title.
    std::unique_ptr<UT_Command> inverse = command.Execute();
    UT_UndoRedoManager* history = m_document->GetCommandHistory();
    if (inverse && history)
        history->AddUndo(std::move(inverse), CString_localizedString("DS_IMPORT_SOUND").c_str());
    // Only when waves are shown is the sound now at the frame refreshed.
    if (m_showThumbnails)
        if (MMX_SoundBuffer* sound = level->GetSoundObjectAt(frame))
            sound->Refresh();
}

void DS_DopeSheetViewImpl::RemoveSound()
{
    if (!CurrentSoundLevel() || !GetScene())
        return;
    // The command is run through the shared Execute helper, with its title key.
    DC_RemoveSoundCommand command(m_document, 1, AS_DopeSheetCellIterator(AS_GetCurrentCell()), CurrentSoundFrame(),
                                  0, GetScene()->GetSceneId());
    Execute(command, "DS_REMOVE_SOUND");
}

void DS_DopeSheetViewImpl::EditSoundLevels()
{
    AS_SoundLevel* level = CurrentSoundLevel();
    if (!level || !GetScene())
        return;
    const AS_CellIterator cells(AS_GetCurrentCell());
    {
        SE_EditSoundLevelCmd command(m_document, cells, 0, GetScene()->GetSceneId());
        // If the dialog is cancelled, the method returns with no edit and no lip-sync prompt. The
        // command's scope ends before the check that follows.
        if (!command.DoDialog())
            return;
        Execute(command, "DS_EDIT_SOUND");
    }
    // An edit that moved or cut a sound leaves its mouth shapes stale.
    if (level->IsLipSyncComplete())
        return;
    // Only an answer of 1 runs detection and marks the project edited. The content-changed notice
    // below is sent either way.
    if (MessagePanel_runInformationalAlert("LipS_AlertTitle", "LipS_AlertMessage", "OKButton", "CancelButton") == 1) {
        level->DetectMissingLipSync();
        MarkLipSyncEdited();
    }
    if (AS_DopeSheetNotifProxy* notifier = GetNotifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, level, 0, cells);
}

void DS_DopeSheetViewImpl::MarkLipSyncEdited()
{
    // Lip-sync edits are no undo steps, so the history does not mark the
    // project edited: without the mark a save would skip them and closing
    // would lose them without asking.
    if (m_document)
        m_document->SetModified(1);
}

void DS_DopeSheetViewImpl::SetFadePoint(bool fadeIn)
{
    AS_SoundLevel* level = CurrentSoundLevel();
    if (!level || !GetScene())
        return;
    const int32_t frame = CurrentSoundFrame();
    MMX_SoundDescription description;
    // Reading the description and setting the fade must both succeed before any command is made. A
    // fade-in puts the frame in the first slot and -1 in the second; a fade-out does the reverse.
    // The command carries the description as SetFadePoints left it.
    if (!level->GetSoundDescriptionAt(frame, description) ||
        !level->SetFadePoints(frame, description, fadeIn ? frame : -1, fadeIn ? -1 : frame))
        return;
    DC_ChangeSoundDescCommand command(m_document, 1, AS_DopeSheetCellIterator(AS_GetCurrentCell()), frame,
                                      description, 0, GetScene()->GetSceneId());
    Execute(command, "Edit sound");
}

void DS_DopeSheetViewImpl::SelectSoundElement(bool fromStart, bool toEnd)
{
    AS_SoundLevel* level = CurrentSoundLevel();
    const int32_t frame = CurrentSoundFrame();
    int32_t first = 0, last = 0;
    if (!level || !level->GetElementFrames(frame, first, last))
        return;
    // fromStart wins when both flags are set. For an element spanning frames 10 to 30, at frame
    // 18, fromStart selects 10 to 18 and toEnd selects 18 to 30.
    if (fromStart)
        last = frame;
    else if (toEnd)
        first = frame;
    // The window reports the selection back, and the sheet takes it from
    // that report as it takes the user's.
    const int32_t column = AS_GetCurrentCell().GetLevelPosition();
    // The window's selection ends are exclusive, so one column and frames first through last
    // become column to column + 1 and first to last + 1.
    DopeSheetViewControllerRef_setSelection(m_window, column, first, column + 1, last + 1);
}

void DS_DopeSheetViewImpl::PlaySound()
{
    AS_SoundLevel* level = CurrentSoundLevel();
    if (!level)
        return;
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    // With no range, the element plays from the current frame with -1 as its end. With a range, it
    // plays from the range's start frame to its end frame.
    if (current.IsDefaultRange())
        level->PlayElementAt(current.GetFrame(), -1);
    else
        level->PlayElementAt(current.GetRangeStart().frame, current.GetRangeEnd().frame);
}

void DS_DopeSheetViewImpl::StopSound(bool all)
{
    if (all) {
        // With all set, every sound in the engine stops. Otherwise only the current level's sounds
        // are released.
        MMX_SoundEngine::GetInstance().StopAll();
        return;
    }
    if (AS_SoundLevel* level = CurrentSoundLevel())
        level->ReleaseSounds();
}

void DS_DopeSheetViewImpl::ToggleLipSync()
{
    AS_SoundLevel* level = CurrentSoundLevel();
    if (!level)
        return;
    const int32_t frame = CurrentSoundFrame();
    // Lip-sync changes go straight to the level. The project is then marked edited, and the
    // column's images are reset before it is redrawn.
    level->SetLipSyncOn(frame, !level->IsLipSyncOnAt(frame));
    MarkLipSyncEdited();
    ResetColumnImages(AS_GetCurrentCell().GetLevelPosition());
    RefreshColumn(level);
}

void DS_DopeSheetViewImpl::RecomputeLipSync()
{
    AS_SoundLevel* level = CurrentSoundLevel();
    if (!level)
        return;
    level->DetectLipSyncAt(CurrentSoundFrame());
    MarkLipSyncEdited();
    ResetColumnImages(AS_GetCurrentCell().GetLevelPosition());
    RefreshColumn(level);
}

void DS_DopeSheetViewImpl::SetMouthShape(int32_t shape)
{
    AS_SoundLevel* level = CurrentSoundLevel();
    if (!level)
        return;
    level->SetMouthShapeAt(CurrentSoundFrame(), shape);
    MarkLipSyncEdited();
    const int32_t column = AS_GetCurrentCell().GetLevelPosition();
    // Every row of the column is blanked in the window first. Its images are then reset, and the
    // column is refilled from the level.
    const int32_t rows = DopeSheetViewControllerRef_numberOfRows(m_window);
    for (int32_t row = 0; row < rows; ++row)
        DopeSheetViewControllerRef_setTextAndImage(m_window, nullptr, nullptr, column, row);
    ResetColumnImages(column);
    RefreshColumn(level);
}

// ---------------------------------------------------------------- queries

bool DS_DopeSheetViewImpl::IsSoundElement() const { return CurrentSoundLevel() != nullptr; }

bool DS_DopeSheetViewImpl::IsSoundCell() const
{
    AS_SoundLevel* level = CurrentSoundLevel();
    // A sound cell is one whose sound name at the current frame is not empty.
    return level && !level->GetSoundName(CurrentSoundFrame()).IsEmpty();
}

UT_String DS_DopeSheetViewImpl::GetSoundName() const
{
    AS_SoundLevel* level = CurrentSoundLevel();
    return level ? level->GetSoundName(CurrentSoundFrame()) : UT_String("");
}

bool DS_DopeSheetViewImpl::IsLipSyncActive() const
{
    AS_SoundLevel* level = CurrentSoundLevel();
    return level && level->IsLipSyncOnAt(CurrentSoundFrame());
}

bool DS_DopeSheetViewImpl::HasLipSyncResult() const
{
    AS_SoundLevel* level = CurrentSoundLevel();
    return level && level->HasMouthDataAt(CurrentSoundFrame());
}

bool DS_DopeSheetViewImpl::IsSoundPlaying() const
{
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    AS_CompositionOrder* order = GetOrder();
    if (!order)
        return false;
    // With no range, the single current cell serves as both the start and the end.
    const AS_CellPos start = current.IsDefaultRange() ? current.GetCell() : current.GetRangeStart();
    const AS_CellPos end = current.IsDefaultRange() ? current.GetCell() : current.GetRangeEnd();
    for (int32_t column = start.level; column <= end.level; ++column) {
        AS_SoundLevel* level = SoundLevelOf(order->GetLevelAt(column));
        if (!level)
            continue;
        for (const AS_SoundElement& element : level->GetElements()) {
            // An element overlaps when it ends after the start frame and begins no later than the
            // end frame. For an element spanning 5 to 10, a cell at frame 10 is skipped because 10
            // <= 10.
            if (element.GetEndFrame() <= start.frame || element.GetFirstFrame() > end.frame)
                continue;
            // The first active sound found ends the scan with true.
            if (MMX_SoundBuffer* sound = element.GetSound(); sound && sound->IsActive())
                return true;
        }
    }
    return false;
}
