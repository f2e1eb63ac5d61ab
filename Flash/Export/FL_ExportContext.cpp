/*
 * Exports scenes into one movie held for the context's lifetime. The constructor makes the movie
 * and one exporter each for drawings, bitmaps, sounds and media links. ExportScene or
 * ExportCurrentScene choose the cells and frame range, and ExportRange fills one movie frame per
 * scene frame after the frames of earlier calls. Each frame gets a white background, its elements
 * at rising depths, its sounds and report items nested under the scene. WriteMovie writes a
 * temporary file, renames it over the target, then releases the exporters and the movie, so
 * nothing can be exported afterwards.
 */
#include "Export/FL_ExportContext.h"

#include "Export/FL_BitmapExporter.h"
#include "Export/FL_MediaLinkExporter.h"
#include "Export/FL_Progress.h"
#include "Export/FL_SoundExporter.h"
#include "Export/FL_StageMatrix.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Cells/AS_CellIterator.h"
#include "Cells/AS_CommonCellIteratorOb.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Records/flaPlacement.h"
#include "Records/flaPlacementMaker.h"
#include "Records/flaStyle.h"
#include "Render/AS_DopeSheetRenderData.h"
#include "Scene/CDopeSheetObj.h"
#include "Settings/SPO_SettingsMgr.h"
#include "String/CheckedFormat.h"
#include "Text/LocalizedText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The render list's boxes of the cameras' drawings as the exporters see them.
constexpr int32_t kCameraBoxOption = 1;

// A function-local static, so an opener set through SetStreamOpenerForTesting applies to every
// context; while it is empty WriteInto opens the file with fopen.
FL_ExportContext::StreamOpener& TestOpener()
{
    static FL_ExportContext::StreamOpener opener;
    return opener;
}

// Every order node exported, whatever the scene's own choice; the scene's
// order stays as it is.
std::unique_ptr<AS_SPCompositionOrder> ExportOrderOf(CDopeSheetObj* scene)
{
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    // A scene without its own order gets a fresh one built from the scene, so the copy always
    // exists.
    auto copy = order ? std::make_unique<AS_SPCompositionOrder>(*order) : std::make_unique<AS_SPCompositionOrder>(scene);
    for (int32_t node = 0; node < copy->GetNodeCount(); ++node)
        copy->SetNodeFlag5(node, 1);
    return copy;
}

// A new file gets the mode the process would give it; a replaced one keeps
// its own.
mode_t ModeFor(const std::string& target)
{
    struct stat existing {};
    // Masking with 07777 keeps the permission and setuid, setgid and sticky bits and drops the
    // file-type bits.
    if (::stat(target.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    // umask can only be read by setting it, so it is restored at once. Example: a mask of 022
    // gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

UT_String LocalizedFormat(const char* key, const std::vector<FormatArgument>& arguments)
{
    return UT_String(CheckedFormat(UT_String::Localized(key).str(), arguments).c_str());
}

// The scene's length counts up to its last exposed row: exporting one row
// more gave every scene an empty frame at its end, a white flash between the
// scenes of a movie and at every loop.
int LastFrameOf(const AS_CellIterator& cells) { return cells.GetSceneLength(); }

// An errno of 0 means the failure set no system error, so generic text is used instead of
// strerror(0).
std::string Reason(int error) { return error ? std::strerror(error) : std::string("write error"); }

} // namespace

// Width and height are raised to at least 1, so the aspect (height over width) never divides by
// zero.
FL_ExportContext::FL_ExportContext(bool scenePlanning, int frameRate, int width, int height, int jpegQuality,
                                   CM_PaletteList* palettes, FL_Progress* progress)
    : m_writer(&m_reporter), m_movie(std::make_unique<flaMovie>(&m_reader, &m_writer, nullptr)),
      m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_aspect(double(m_height) / m_width),
      m_progress(progress)
{
    // The render list exists only for scene planning; its presence picks the planning path in
    // ExportScene, ElementsAt, ExportElement and ExportSounds.
    if (scenePlanning)
        m_renderList = std::make_unique<AS_DopeSheetRenderData>();
    m_movie->SetSize(m_width, m_height);
    m_movie->SetFrameRate(frameRate);
    m_drawings = std::make_unique<FL_DrawingExporter>(m_movie.get(), palettes, FL_MakeStageMatrix(m_aspect),
                                                      &m_reporter);
    m_bitmaps = std::make_unique<FL_BitmapExporter>(m_movie.get(), jpegQuality, FL_MakeStageMatrix(m_aspect),
                                                    &m_reporter);
    m_sounds = std::make_unique<FL_SoundExporter>(this, m_movie.get(), &m_reporter);
    m_media = std::make_unique<FL_MediaLinkExporter>(this, &m_reporter);
}

FL_ExportContext::~FL_ExportContext()
{
    // The exporters refer to the movie's shapes.
    m_media.reset();
    m_drawings.reset();
    m_bitmaps.reset();
    m_sounds.reset();
    m_movie.reset();
}

void FL_ExportContext::SetStreamOpenerForTesting(StreamOpener opener) { TestOpener() = std::move(opener); }

void FL_ExportContext::ExportScene(CDopeSheetObj* scene, SPO_SettingsMgr* settings, const UT_Matrix4& viewMatrix)
{
    if (!scene)
        return;
    std::unique_ptr<AS_SPCompositionOrder> order = ExportOrderOf(scene);
    if (m_renderList) {
        AS_SPCellIterator cells;
        cells.Reset(scene, order.get());
        const int first = settings ? settings->GetStartFrame() : 0;
        // Without settings the range runs from frame 0 to the scene's last exposed row.
        const int last = settings ? settings->GetEndFrame() : LastFrameOf(cells);
        m_placements = std::make_unique<flaPlacementMaker>(
            dynamic_cast<AS_CameraLevelObj*>(scene->GetCameraLevel()), order.get(), m_aspect);
        ExportRange(cells, first, last, viewMatrix);
        // The placement maker holds a pointer to the order copy, so it is released before the copy
        // goes out of scope.
        m_placements.reset();
        return;
    }
    // Every column of the scene in exposure-sheet order.
    AS_CellIterator cells(scene, scene->GetCompositionOrder());
    // Outside planning the scene's own composition order is used, not the export copy.
    cells.SetWholeScene(1);
    m_placements = std::make_unique<flaPlacementMaker>(nullptr, nullptr, m_aspect);
    ExportRange(cells, 0, LastFrameOf(cells), viewMatrix);
    m_placements.reset();
}

void FL_ExportContext::ExportCurrentScene(const AS_CellIterator& current, SPO_SettingsMgr* settings,
                                          const UT_Matrix4& viewMatrix)
{
    if (m_renderList || current.IsDefaultRange()) {
        // Settings reach ExportScene only with planning; otherwise the whole scene is exported
        // from frame 0.
        ExportScene(current.GetScene(), m_renderList ? settings : nullptr, viewMatrix);
        return;
    }
    // A copy, because ExportRange takes a non-const iterator.
    AS_CellIterator cells(current);
    m_placements = std::make_unique<flaPlacementMaker>(nullptr, nullptr, m_aspect);
    ExportRange(cells, cells.GetRangeStart().frame, cells.GetRangeEnd().frame, viewMatrix);
    m_placements.reset();
}

void FL_ExportContext::ExportRange(AS_CellIterator& cells, int first, int last, const UT_Matrix4& viewMatrix)
{
    CDopeSheetObj* scene = cells.GetScene();
    if (m_progress)
        m_progress->SetRange(std::max(last - first + 1, 0));
    const int sceneItem = m_reporter.AddItem(scene ? scene->GetName() : UT_String(), 0);
    flaStyle white;
    white.SetColor(255, 255, 255, 255);
    int n = 0;
    for (int f = first; f <= last; ++f) {
        // Frames are indexed after those of earlier ranges: if a previous scene exported 10
        // frames, this range starts at index 10, and the movie grows only as far as needed.
        while (m_movie->GetFrameCount() <= m_frameBase + n)
            m_movie->AddFrames(1);
        flaFrame* frame = m_movie->GetFrame(m_frameBase + n);
        frame->AssignBackground(white);
        // Depth restarts at 1 in every frame, and each element takes one depth even when
        // ExportElement skips it.
        int depth = 1;
        ExportElements(frame, f, ElementsAt(cells, f, viewMatrix), depth, sceneItem);
        ExportSounds(cells, frame, f, sceneItem);
        if (m_progress) {
            m_progress->Step();
            // Cancelling breaks before the report id and the count, so m_frameBase advances only
            // by the frames counted in n.
            if (!m_progress->Continue())
                break;
        }
        frame->SetReportId(
            m_reporter.AddItem(LocalizedFormat("FL_FrameNumber", {n + 1}), sceneItem));
        ++n;
    }
    m_frameBase += n;
}

FL_ElementList FL_ExportContext::ElementsAt(const AS_CellIterator& cells, int frame, const UT_Matrix4& viewMatrix)
{
    FL_ElementList elements;
    if (m_renderList) {
        m_renderList->Build(cells, frame, -1, dynamic_cast<AS_CameraLevelObj*>(cells.GetScene()->GetCameraLevel()),
                            false, false, kCameraBoxOption);
        // In planning each record brings its own matrix, so the view matrix is not used on this
        // path.
        for (const AS_RenderElement& record : m_renderList->GetElements())
            elements.push_back({record.level, record.matrix});
        return elements;
    }
    AS_CompositionOrder* order = cells.GetOrder();
    if (!order)
        return elements;
    // The level range is clamped to the order's positions; sound levels are left out here because
    // ExportSounds handles them.
    const int lastLevel = std::min(cells.GetRangeEnd().level, order->GetCount() - 1);
    for (int position = std::max(cells.GetRangeStart().level, 0); position <= lastLevel; ++position) {
        AS_DopeSheetLevelObj* level = order->GetLevelAt(position);
        if (level && level->GetKind() != kAS_SoundKind)
            elements.push_back({level, viewMatrix});
    }
    return elements;
}

void FL_ExportContext::ExportElements(flaFrame* frame, int sceneFrame, const FL_ElementList& elements, int& depth,
                                      int parent)
{
    for (const FL_Element& element : elements) {
        ExportElement(frame, element.matrix, sceneFrame, element.level, depth, parent);
        ++depth;
    }
}

void FL_ExportContext::ExportElement(flaFrame* frame, const UT_Matrix4& matrix, int sceneFrame,
                                     AS_DopeSheetLevelObj* level, int depth, int parent)
{
    if (!level || !m_placements)
        return;
    const int kind = level->GetKind();
    auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level);
    auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(level);
    // Only vector, bitmap and media-link levels are exported, and only when they have a drawing or
    // a run at this frame; all others return before a placement is made.
    if (kind == kAS_VectorKind || kind == kAS_BitmapKind) {
        if (!drawings || !drawings->GetDrawingAt(sceneFrame))
            return;
    } else if (kind == kAS_MediaLinkKind) {
        if (!media || !media->FindRunAt(sceneFrame, 1))
            return;
    } else {
        return;
    }
    std::unique_ptr<flaPlacement> placement(
        m_renderList ? m_placements->ForSceneElement(matrix, depth, sceneFrame, m_renderList->GetBounds())
                     : m_placements->ForDrawingView(matrix, depth));
    if (!placement)
        return;
    flaPlacement* placed = placement.get();
    // The context keeps ownership of each placement; the exporters receive only the raw pointer.
    m_madePlacements.push_back(std::move(placement));
    const int item = GetLevelReportItem(level, parent);
    if (kind == kAS_MediaLinkKind)
        m_media->ExportCell(frame, sceneFrame, placed, media, item);
    else if (kind == kAS_BitmapKind)
        m_bitmaps->ExportCell(frame, sceneFrame, placed, drawings, item);
    else
        m_drawings->ExportCell(frame, sceneFrame, placed, drawings, item);
}

void FL_ExportContext::ExportSounds(const AS_CellIterator& cells, flaFrame* frame, int sceneFrame, int parent)
{
    CDopeSheetObj* scene = cells.GetScene();
    if (m_renderList) {
        ExportSceneSounds(scene, frame, sceneFrame, parent, cells.GetOrder());
        return;
    }
    AS_CompositionOrder* order = cells.GetOrder();
    if (!order)
        return;
    // The same clamped level range as ElementsAt.
    ExportSoundLevels(order, std::max(cells.GetRangeStart().level, 0),
                      std::min(cells.GetRangeEnd().level, order->GetCount() - 1), frame, sceneFrame, parent);
}

void FL_ExportContext::ExportSceneSounds(CDopeSheetObj* scene, flaFrame* frame, int sceneFrame, int parent,
                                         const AS_CompositionOrder* planning)
{
    // Planning takes sounds from the scene's full composition order; the planning order is
    // consulted only to skip hidden nodes.
    AS_CompositionOrder* order = scene ? scene->GetCompositionOrder() : nullptr;
    if (order)
        ExportSoundLevels(order, 0, order->GetCount() - 1, frame, sceneFrame, parent, planning);
}

void FL_ExportContext::ExportSoundLevels(AS_CompositionOrder* order, int firstLevel, int lastLevel, flaFrame* frame,
                                         int sceneFrame, int parent, const AS_CompositionOrder* planning)
{
    if (!m_sounds)
        return;
    for (int position = firstLevel; position <= lastLevel; ++position) {
        AS_DopeSheetLevelObj* level = order->GetLevelAt(position);
        auto* sounds = dynamic_cast<AS_SoundLevel*>(level);
        if (!sounds)
            continue;
        // Scene planning leaves out what it hides, sounds as well as pictures.
        if (planning) {
            const int32_t node = planning->FindNode(level->GetLevelId());
            // A level with no node in the planning order (node < 0) is still exported.
            if (node >= 0 && planning->GetNodeFlag4(node) == 0)
                continue;
        }
        m_sounds->ExportSoundAt(frame, sceneFrame, sounds, GetLevelReportItem(level, parent));
    }
}

// Until RestoreRenderList is called, the context follows the non-planning path.
std::unique_ptr<AS_DopeSheetRenderData> FL_ExportContext::SetAsideRenderList() { return std::move(m_renderList); }

void FL_ExportContext::RestoreRenderList(std::unique_ptr<AS_DopeSheetRenderData> list)
{
    m_renderList = std::move(list);
}

int FL_ExportContext::GetLevelReportItem(AS_DopeSheetLevelObj* level, int parent)
{
    // operator[] inserts 0 for a level not seen before, so each level's report item is made once
    // and reused in later frames.
    int& item = m_levelItems[level];
    if (item == 0)
        item = m_reporter.AddItem(level ? level->GetName() : UT_String(), parent);
    return item;
}

bool FL_ExportContext::AddWarning(const UT_String& text)
{
    // A repeated text is not stored again and returns false, so each warning appears once, in the
    // order first added.
    if (std::find(m_warnings.begin(), m_warnings.end(), text) != m_warnings.end())
        return false;
    m_warnings.push_back(text);
    return true;
}

bool FL_ExportContext::WriteMovie(const UT_String& path, std::string& error)
{
    const std::string target = CString_fileSystemRepresentation(path);
    bool written = false;
    if (m_movie->GetFrameCount() > flaMovie::kMaxFrames) {
        error = "The movie has more than 65535 frames.";
    } else {
        // mkstemp replaces the XXXXXX and creates the file beside the target, so the rename stays
        // on one filesystem and replaces the target in a single step.
        std::string temporary = target + ".XXXXXX";
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0) {
            error = Reason(errno);
        } else {
            ::fchmod(fd, ModeFor(target));
            ::close(fd);
            // The rename runs only if WriteInto succeeded.
            written = WriteInto(temporary, error) && ::rename(temporary.c_str(), target.c_str()) == 0;
            // WriteInto fills error on its own failures; a failed rename leaves it empty, so the
            // reason is taken from errno.
            if (!written && error.empty())
                error = Reason(errno);
            if (!written)
                ::unlink(temporary.c_str());
        }
    }
    // The report title is set whether or not the write succeeded, with the size in bytes taken
    // from the reporter's total bits.
    m_reporter.SetTitle(LocalizedFormat("FL_ExportHeader",
                                        {std::string(path.c_str()), (long long)(m_reporter.GetTotalBits() / 8),
                                         m_width, m_height, m_movie->GetFrameRate()}));
    // The exporters and the movie are released on every outcome, so later calls find them null.
    m_media.reset();
    m_drawings.reset();
    m_bitmaps.reset();
    m_sounds.reset();
    m_movie.reset();
    return written;
}

bool FL_ExportContext::WriteInto(const std::string& temporary, std::string& error)
{
    // Cleared so that Reason gives the generic text when the failure sets no errno.
    errno = 0;
    std::FILE* stream = TestOpener() ? TestOpener()(temporary) : std::fopen(temporary.c_str(), "wb");
    if (!stream || !m_writer.Attach(stream)) {
        error = Reason(errno);
        return false;
    }
    if (m_movie->WriteOpened())
        return true;
    error = Reason(errno);
    return false;
}
