#pragma once

#include "Export/FL_DrawingExporter.h"
#include "Export/FL_SizeReporter.h"
#include "Geometry/UT_Matrix4.h"
#include "Records/flaDump.h"
#include "Records/flaReader.h"
#include "String/UT_String.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AS_CellIterator;
class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class AS_DopeSheetRenderData;
class CDopeSheetObj;
class CM_PaletteList;
class FL_BitmapExporter;
class FL_MediaLinkExporter;
class FL_Progress;
class FL_SoundExporter;
class SPO_SettingsMgr;
class flaFrame;
class flaMovie;
class flaPlacement;
class flaPlacementMaker;

// One element of a frame: a level seen through its matrix.
struct FL_Element {
    AS_DopeSheetLevelObj* level = nullptr;
    UT_Matrix4 matrix;
};
using FL_ElementList = std::vector<FL_Element>;

// The state of one export: the movie being built, its size report, the
// warnings met, and which scenes, frames and elements go where.
class FL_ExportContext {
public:
    // Opens the stream a movie is written through, in place of the file
    // itself (tests: a stream that fails part way).
    using StreamOpener = std::function<std::FILE*(const std::string& path)>;

    FL_ExportContext(bool scenePlanning, int frameRate, int width, int height, int jpegQuality,
                     CM_PaletteList* palettes, FL_Progress* progress);
    ~FL_ExportContext();
    FL_ExportContext(const FL_ExportContext&) = delete;
    FL_ExportContext& operator=(const FL_ExportContext&) = delete;

    // The whole scene (0 .. length - 1) unless the settings or, outside
    // scene planning, the exposure-sheet selection give a range.
    void ExportScene(CDopeSheetObj* scene, SPO_SettingsMgr* settings, const UT_Matrix4& viewMatrix);
    // Exports one scene over the frames of its range: the current-cell
    // iterator's selection outside scene planning.
    void ExportCurrentScene(const AS_CellIterator& current, SPO_SettingsMgr* settings,
                            const UT_Matrix4& viewMatrix);
    void ExportElements(flaFrame* frame, int sceneFrame, const FL_ElementList& elements, int& depth, int parent);
    // Starts the sounds of the scene's sound levels whose elements begin at
    // the scene frame (outside scene planning, of the levels in the range).
    void ExportSounds(const AS_CellIterator& cells, flaFrame* frame, int sceneFrame, int parent);
    // Starts the sounds of every sound level of the scene (a linked media's)
    // whose elements begin at the frame, but for those `planning` hides.
    void ExportSceneSounds(CDopeSheetObj* scene, flaFrame* frame, int sceneFrame, int parent,
                           const AS_CompositionOrder* planning = nullptr);
    int GetLevelReportItem(AS_DopeSheetLevelObj* level, int parent);
    // While a linked media is built its elements are placed by their own
    // matrices, not through the scene's render list.
    std::unique_ptr<AS_DopeSheetRenderData> SetAsideRenderList();
    void RestoreRenderList(std::unique_ptr<AS_DopeSheetRenderData> list);
    bool AddWarning(const UT_String& text);

    // Writes the movie into a new file beside the path and puts it in the
    // path's place only when every byte went out; otherwise the file at the
    // path is left as it was and `error` says why. The movie is gone after.
    bool WriteMovie(const UT_String& path, std::string& error);

    const std::vector<UT_String>& GetWarnings() const { return m_warnings; }
    FL_SizeReporter& GetSizeReporter() { return m_reporter; }
    void SortReport() { m_reporter.Sort(); }
    flaMovie* GetMovie() const { return m_movie.get(); }
    FL_DrawingExporter& GetDrawingExporter() { return *m_drawings; }
    AS_DopeSheetRenderData* GetRenderList() const { return m_renderList.get(); }
    int GetFrameBase() const { return m_frameBase; }

    static void SetStreamOpenerForTesting(StreamOpener opener);

private:
    void ExportRange(AS_CellIterator& cells, int first, int last, const UT_Matrix4& viewMatrix);
    FL_ElementList ElementsAt(const AS_CellIterator& cells, int frame, const UT_Matrix4& viewMatrix);
    void ExportSoundLevels(AS_CompositionOrder* order, int firstLevel, int lastLevel, flaFrame* frame,
                           int sceneFrame, int parent, const AS_CompositionOrder* planning = nullptr);
    void ExportElement(flaFrame* frame, const UT_Matrix4& matrix, int sceneFrame, AS_DopeSheetLevelObj* level,
                       int depth, int parent);
    bool WriteInto(const std::string& temporary, std::string& error);

    FL_SizeReporter m_reporter;
    std::vector<UT_String> m_warnings;
    std::map<AS_DopeSheetLevelObj*, int> m_levelItems;
    flaReader m_reader;
    flaDump m_writer;
    std::unique_ptr<flaMovie> m_movie;
    int m_width;
    int m_height;
    double m_aspect;
    FL_Progress* m_progress;
    std::unique_ptr<AS_DopeSheetRenderData> m_renderList;
    int m_frameBase = 0;
    std::unique_ptr<FL_DrawingExporter> m_drawings;
    std::unique_ptr<FL_BitmapExporter> m_bitmaps;
    std::unique_ptr<FL_SoundExporter> m_sounds;
    std::unique_ptr<FL_MediaLinkExporter> m_media;
    std::unique_ptr<flaPlacementMaker> m_placements;
    std::vector<std::unique_ptr<flaPlacement>> m_madePlacements;
};
