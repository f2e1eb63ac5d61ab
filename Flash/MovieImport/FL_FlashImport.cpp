/*
 * Imports a Flash movie file into a scene as levels, pegs, a palette and sounds, giving one
 * undoable command. CanExecute reads the file through ReadMovie and vets it through CheckMovie,
 * and caches the verdict. Execute then runs Import and drops the movie it read, so a later Execute
 * reads and checks again. Import builds the style map, the two import matrices, four drawing types
 * each with its element importer, and a sound importer. It feeds every frame to all of them, then
 * finishes their curves and gathers their levels for the undo command.
 */
#include "Curves/CurveLimits.h"
#include "MovieImport/FL_FlashImport.h"

#include "MovieImport/FL_DrawingBitmapType.h"
#include "MovieImport/FL_DrawingCharacterType.h"
#include "MovieImport/FL_ElementImporter.h"
#include "MovieImport/FL_ImportMatrices.h"
#include "MovieImport/FL_ShapeClassification.h"
#include "MovieImport/FL_ShapeToDrawing.h"
#include "MovieImport/FL_MovieShapes.h"
#include "MovieImport/FL_SoundImporter.h"
#include "MovieImport/FL_StyleMap.h"
#include "MovieImport/FL_UndoImport.h"
#include "MovieImport/FL_ValueCompactor.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Interface/CProgressWnd.h"
#include "Interface/MessagePanel.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Project/CAnimationSetObj.h"
#include "Records/flaColorTransform.h"
#include "Records/flaDump.h"
#include "Records/flaPlacement.h"
#include "Records/flaReader.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "Scene/CDopeSheetObj.h"
#include "String/CheckedFormat.h"

#include <algorithm>
#include <cmath>

// The reading's share of the progress window: positions 0 to 800.
class FL_FlashImport::ProgressAdapter : public flaMovie::Progress {
public:
    explicit ProgressAdapter(CProgressWnd* window) : m_window(window) {}
    bool Step(float fraction) override
    {
        // Without a window the read never cancels.
        if (!m_window)
            return true;
        // Example: half the file read puts the bar at 400.
        m_window->SetPos(int32_t(fraction * 800.0f));
        m_window->PeekAndPump();
        // The cancel latches: once it is seen, every later step also returns false.
        if (m_window->IsCancelled())
            m_cancelled = true;
        return !m_cancelled;
    }
    bool WasCancelled() const { return m_cancelled; }

private:
    CProgressWnd* m_window;
    bool m_cancelled = false;
};

FL_FlashImport::FL_FlashImport(const UT_String& path, const UT_String& name, CAnimationSetObj* animationSet,
                               CProgressWnd* progress)
    : m_name(name), m_path(path), m_animationSet(animationSet), m_progress(progress)
{
    // The scene and palette list come from the animation set; without one they keep their
    // defaults.
    if (animationSet) {
        m_scene = animationSet->GetCurrentScene();
        m_paletteList = animationSet->GetPaletteList();
    }
}

// Without an animation set there is no progress window, and Import gives no undo command.
FL_FlashImport::FL_FlashImport(const UT_String& path, const UT_String& name, CDopeSheetObj* scene,
                               CM_PaletteList* paletteList)
    : m_name(name), m_path(path), m_scene(scene), m_paletteList(paletteList)
{
}

FL_FlashImport::~FL_FlashImport() = default;

void FL_FlashImport::SetMovie(flaMovie* movie)
{
    // A movie set here is not owned. Any movie read earlier is released, and the next CanExecute
    // checks the new one.
    m_readMovie.reset();
    m_movie = movie;
    m_checked = false;
    m_refused = false;
}

void FL_FlashImport::Refuse(const char* messageKey)
{
    m_refused = true;
    m_movie = nullptr;
    m_readMovie.reset();
    // A null key refuses without an alert; otherwise the path goes into the message.
    if (messageKey)
        MessagePanel_runCriticalAlert("ImportFlashTitle", messageKey, "OKButton", nullptr, nullptr,
                                      {std::string(m_path.c_str())});
}

bool FL_FlashImport::ReadMovie()
{
    // The adapter, reader and dump are kept as members because the movie holds pointers to them;
    // Execute releases the movie before them.
    m_adapter = std::make_unique<ProgressAdapter>(m_progress);
    m_reader = std::make_unique<flaReader>();
    m_dump = std::make_unique<flaDump>();
    m_readMovie = std::make_unique<flaMovie>(m_reader.get(), m_dump.get(), m_adapter.get());
    m_movie = m_readMovie.get();
    const bool read = m_movie->Read(m_path.c_str(), false, false);
    if (m_adapter->WasCancelled() || m_movie->GetReadResult() == flaReadResult::Cancelled) {
        // A cancel while reading imports nothing, and says nothing.
        Refuse(nullptr);
        return false;
    }
    if (!read) {
        // A result with no message key is reported as not a Flash movie.
        const char* key = flaReadResultKey(m_movie->GetReadResult());
        Refuse(key ? key : "NotAFlashMovie");
        return false;
    }
    return true;
}

bool FL_FlashImport::CheckMovie()
{
    int width = 0, height = 0;
    m_movie->GetSize(width, height);
    const double aspect = m_movie->GetAspect();
    // Every imported coordinate divides by the frame: one smaller than a
    // pixel either way would make them infinite.
    if (width < 1 || height < 1 || !std::isfinite(aspect) || aspect <= 0.0) {
        Refuse("NotAFlashMovie");
        return false;
    }
    // The pegs keep values for every slot in every frame: a few bytes of
    // file can ask for many frames of many objects.
    uint64_t most = 0;
    // Every shape of a frame counts here, whether or not a kind accepts it, so this bounds the
    // slots from above.
    for (int f = 0; f < m_movie->GetFrameCount(); ++f)
        if (const flaFrame* frame = m_movie->GetFrame(f))
            most = std::max<uint64_t>(most, uint64_t(frame->GetShapeCount()));
    // Example: one frame of 1000 shapes in a 10000-frame movie asks for ten million slot-frames,
    // which are compared with kMaxSlotFrames.
    if (most * uint64_t(m_movie->GetFrameCount()) > kMaxSlotFrames) {
        Refuse("FL_MovieTooLarge");
        return false;
    }
    // An object that moves on every frame gives its peg's curves a key per
    // frame, and a project holds no curve of more keys than kMaxCurveKeys:
    // a longer movie would make a project that saves but never opens again.
    if (most > 0 && m_movie->GetFrameCount() > kMaxCurveKeys) {
        Refuse("FL_MovieTooLarge");
        return false;
    }
    // A shape's coordinates come from the file: one that reaches beyond the
    // drawing range refuses the movie, as it refuses a stroke drawn there,
    // rather than import the shape with pieces missing.
    UT_Matrix4 scale, stage;
    // These are the matrices Import draws with: moving shapes through scale and still ones through
    // stage. Bitmap rectangles are not drawn from their coordinates, so they are not tested.
    FL_MakeImportMatrices(*m_movie, scale, stage);
    for (const auto& [shape, moving] : FL_ClassifyShapes(*m_movie))
        if (!FL_IsBitmapRectangle(*shape, nullptr) && !FL_ShapeWithinDrawingRange(*shape, moving ? scale : stage)) {
            Refuse(nullptr);
            // The refusal shows no alert of its own; the drawing layer's message about strokes
            // beyond range is shown instead.
            DT_CurrentDrawingAccess::TellStrokesBeyondRange();
            return false;
        }
    // A movie of which nothing would come in says so, and leaves no step to
    // undo: an import that adds nothing is no edit.
    if (!OffersSomething()) {
        Refuse("FL_NothingToImport");
        return false;
    }
    return true;
}

bool FL_FlashImport::OffersSomething() const
{
    // Any frame that shows a shape, or starts or streams a sound, is enough.
    for (int f = 0; f < m_movie->GetFrameCount(); ++f)
        if (const flaFrame* frame = m_movie->GetFrame(f);
            frame && (frame->GetShapeCount() > 0 || frame->GetStreamSound() || frame->GetStartSoundCount() > 0))
            return true;
    // Without frames the movie's colours still make a palette; the black
    // that stands in for a picture fill is none of the movie's own.
    const auto hasColor = [](const flaShapeGroup& group) {
        const auto colored = [](const flaStyle* style) { return style && style->GetKind() != flaStyle::kBitmap; };
        return std::any_of(group.GetLineStyles().begin(), group.GetLineStyles().end(), colored) ||
               std::any_of(group.GetFillStyles().begin(), group.GetFillStyles().end(), colored);
    };
    // Each shape is tested through its own styles, then through each of its groups.
    for (const flaShape* shape : FL_MovieShapes(*m_movie)) {
        if (hasColor(*shape))
            return true;
        for (const flaShapeGroup* group : shape->GetGroups())
            if (hasColor(*group))
                return true;
    }
    return false;
}

bool FL_FlashImport::CanExecute()
{
    // Later calls give the first verdict without reading or checking again, until SetMovie or
    // Execute clears it.
    if (m_checked)
        return !m_refused;
    m_checked = true;
    // A refused movie or a missing scene fails at once, and that verdict is cached too.
    if (m_refused || !m_scene)
        return false;
    if (m_progress) {
        // The range 0 to 1000 gives reading 0 to 800 and the frame loop the rest.
        m_progress->SetRange(0, 1000, 1);
        m_progress->PeekAndPump();
    }
    // A movie handed in by SetMovie is not read again, only checked.
    if (!m_movie && !ReadMovie())
        return false;
    return CheckMovie();
}

std::unique_ptr<UT_Command> FL_FlashImport::Execute()
{
    if (!CanExecute())
        return nullptr;
    std::unique_ptr<UT_Command> undo = Import();
    // A read movie is imported once: a second Execute reads it again.
    if (m_readMovie) {
        // Only a movie this command read is released; one given by SetMovie stays set.
        m_readMovie.reset();
        m_movie = nullptr;
    }
    m_dump.reset();
    m_reader.reset();
    m_checked = false;
    return undo;
}

std::unique_ptr<UT_Command> FL_FlashImport::Import()
{
    flaMovie& movie = *m_movie;
    CDopeSheetObj& scene = *m_scene;
    // The warnings start from the features the reader could not bring in; the frame loop and the
    // bitmap types add to them.
    m_warnings = movie.GetUnsupportedFeatures();
    const std::string name = m_name.str();

    FL_StyleMap styles(&movie, m_paletteList);
    // Whether a palette was made decides which undo command comes back.
    const bool madePalette = styles.CreatePalette(name.c_str());
    UT_Matrix4 scale, stage;
    FL_MakeImportMatrices(movie, scale, stage);

    // Moving shapes are drawn through the scale matrix and still ones through the stage matrix.
    // Each importer gives the other matrix to its pegs.
    FL_DrawingCharacterType movingShapes(movie, 0, styles, scale);
    FL_DrawingCharacterType stillShapes(movie, 1, styles, stage);
    FL_DrawingBitmapType movingBitmaps(movie, 0, scale, &m_warnings);
    FL_DrawingBitmapType stillBitmaps(movie, 1, stage, &m_warnings);
    // The importers create their levels as they are built, in this order, each at the end of the
    // composition order.
    FL_ElementImporter importers[] = {
        {scene, name.c_str(), movie, stage, movingShapes},
        {scene, name.c_str(), movie, scale, stillShapes},
        {scene, name.c_str(), movie, stage, movingBitmaps},
        {scene, name.c_str(), movie, scale, stillBitmaps},
    };
    FL_SoundImporter sounds(scene, name.c_str(), movie);
    // Listeners hear of the new levels before any cell is filled.
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->NotifyLevelsChanged(nullptr, 7, nullptr, 0);

    const int frameCount = movie.GetFrameCount();
    for (int f = 0; f < frameCount; ++f) {
        const flaFrame* frame = movie.GetFrame(f);
        if (!frame)
            continue;
        if (frame->GetSpriteCount() > 0)
            FL_RecordWarning(m_warnings, kFeatureSprite);
        for (int i = 0; i < frame->GetShapeCount(); ++i) {
            if (const flaColorTransform* transform = frame->GetShapeColorTransform(i);
                transform && (transform->HasMultiply() || transform->HasAdd()))
                FL_RecordWarning(m_warnings, kFeatureColorTransform);
            if (const flaPlacement* placement = frame->GetShapePlacement(i); placement && placement->GetClip())
                FL_RecordWarning(m_warnings, kFeatureClipping);
        }
        // One compactor per frame is shared by the four element importers, and it is compacted
        // after all of them have recorded the frame.
        FL_ValueCompactor compactor;
        for (FL_ElementImporter& importer : importers)
            importer.ProcessFrame(*frame, f, frameCount, compactor);
        sounds.ProcessFrame(*frame, f, m_warnings);
        compactor.Compact();
        if (m_progress) {
            // frameCount is positive inside the loop; with 50 frames, frame f puts the bar at 800
            // + 4f.
            m_progress->SetPos(800 + int32_t(200.0f * float(f) / float(frameCount)));
            m_progress->PeekAndPump();
        }
    }

    std::vector<int32_t> levels;
    for (FL_ElementImporter& importer : importers) {
        // Curves are built once every frame is recorded. The levels go into one list (slots, then
        // pegs, then sounds) for the undo command.
        importer.FinishFrames(frameCount);
        importer.CollectLevels(levels);
    }
    sounds.CollectLevels(levels);
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->NotifyLevelDisplayChanged();
    // Warnings are shown even when no undo command is made.
    ShowWarnings();

    // Without an animation set the import stays, but nothing can undo it.
    if (!m_animationSet)
        return nullptr;
    if (madePalette && styles.GetPalette())
        return std::make_unique<FL_UndoImport>(m_animationSet, scene.GetSceneId(), m_paletteList, levels,
                                               styles.GetPalette()->GetId());
    return std::make_unique<FL_UndoImport>(m_animationSet, scene.GetSceneId(), levels);
}

void FL_FlashImport::ShowWarnings() const
{
    if (m_warnings.empty())
        return;
    std::string message;
    // Codes with no message key are left out; the others go one per line.
    for (int code : m_warnings)
        if (const char* key = flaFeatureKey(code)) {
            if (!message.empty())
                message += "\n";
            message += UT_String::Localized(key).str();
        }
    MessagePanel_runCriticalAlertWithMessage(UT_String::Localized("FL_Unsupported").str(), message, "OKButton");
}

namespace {

void OpenImportProgress(CProgressWnd& window, const UT_String& name)
{
    // The modal window is titled and labelled with the movie's name.
    window.CreateModal(nullptr, UT_String::Localized("FL_ProgressImportTitle"));
    window.SetText(UT_String(
        CheckedFormat(UT_String::Localized("FL_ProgressImportProgress").str(), {std::string(name.c_str())}).c_str()));
    window.PeekAndPump();
}

} // namespace

std::unique_ptr<UT_Command> FL_FlashImport_ImportDropped(const UT_String& path, const UT_String& name,
                                                         CAnimationSetObj* animationSet, CDopeSheetObj* scene)
{
    // Without an animation set, the scene's own palette list is used and no progress window opens.
    // The import still runs, but it returns no undo command.
    if (!animationSet) {
        if (!scene)
            return nullptr;
        FL_FlashImport command(path, name, scene, scene->GetPaletteList());
        return command.Execute();
    }
    CProgressWnd window;
    OpenImportProgress(window, name);
    FL_FlashImport command(path, name, animationSet, &window);
    // A refused movie returns here before Execute, and Execute then reuses the cached verdict.
    if (!command.CanExecute())
        return nullptr;
    return command.Execute();
}

bool FL_FlashImport_ImportFromMenu(CAnimationSetObj* animationSet, const UT_String& path, const UT_String& name)
{
    if (!animationSet)
        return false;
    CProgressWnd window;
    OpenImportProgress(window, name);
    FL_FlashImport command(path, name, animationSet, &window);
    UT_UndoRedoManager* history = animationSet->GetCommandHistory();
    // Without a history the command runs directly, and success means an undo command came back.
    if (!history)
        return command.Execute() != nullptr;
    return history->Execute(command, "Import Flash movie");
}
