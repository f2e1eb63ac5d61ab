#pragma once

#include "Memory/UT_ShareBase.h"
#include "String/UT_String.h"

#include "Geometry/UT_Box3.h"
#include "Geometry/UT_Matrix4.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AS_CellIterator;
class AS_DopeSheetLevelObj;
class CGraphicOps;
class CDopeSheetObj;
class CM_PaletteList;
class CPersistentObjBase;
class DD_DragFile;

// Drops a media file into the empty scene given (through the file drop of
// drag and drop, with no project); true when something was placed. The
// program installs it.
using AS_MediaSceneLoader =
    std::function<bool(CDopeSheetObj& scene, DD_DragFile& file, const CPersistentObjBase* descriptor)>;

// One thing a media frame shows: its placement with the depth taken out, and
// the level that draws it.
struct AS_MediaItem {
    UT_Matrix4 matrix;
    AS_DopeSheetLevelObj* drawable = nullptr;
};

// A file of the template library linked into the project, held through
// UT_SharePtr by the project's media manager and by the media-link levels.
// It keeps the file's place below one of the two template roots, so that a
// project keeps working when the library moves; a file below neither root is
// kept by its absolute path.
//
// On first use the file is loaded as a scene of its own, by dropping it into
// an empty scene; the media then answers its length, the items of each frame
// and its sounds. A file that cannot be loaded is tried once.
class AS_MediaObj : public UT_ShareBase {
public:
    enum Root : int32_t { kGlobalRoot = 0, kLocalRoot = 1, kAbsolute = 2 };

    AS_MediaObj();
    // Links the file at the path.
    explicit AS_MediaObj(const UT_String& path);
    ~AS_MediaObj() override;

    // Root (one byte), path, then the file descriptor as a tagged object.
    // Writing fails without a descriptor rather than leave a hole.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // Two media objects are the same medium when their keys are equal byte
    // for byte. Computed from the stored location on first use and kept.
    const std::string& GetKey() const;

    int32_t GetMarker() const { return m_marker; }
    void SetMarker(int32_t marker) { m_marker = marker; }

    int32_t GetRoot() const { return m_root; }
    const std::string& GetRelativePath() const { return m_relativePath; }
    const UT_String& GetAbsolutePath() const;
    // The linked file's name.
    UT_String GetFileName() const;
    // Takes the kind of file it is (a file descriptor of drag and drop).
    void SetDescriptor(CPersistentObjBase* descriptor);
    const CPersistentObjBase* GetDescriptor() const { return m_descriptor.get(); }

    // Length in frames: the longest level of the loaded scene, 0 without one.
    virtual int32_t GetLength() const;
    bool IsLoaded() const { return m_scene != nullptr; }

    static void SetSceneLoader(AS_MediaSceneLoader loader);
    // Drops the file (with its bytes, when they travel) into a new scene;
    // a failure is kept and not retried.
    void LoadMediaScene(DD_DragFile& file, const CPersistentObjBase* descriptor) const;
    void EnsureLoaded() const;
    // The whole scene in its scene-planning order; false without a scene.
    bool GetScene(AS_CellIterator& iterator) const;
    CM_PaletteList* GetPaletteList() const;
    // The items of each frame, built once; each frame holds as many items as
    // it shows.
    void PrepareItems() const;
    int32_t GetItemCount(int32_t frame) const;
    bool GetItem(int32_t frame, int32_t k, UT_Matrix4& matrix, AS_DopeSheetLevelObj*& drawable) const;
    // Draws the frame's items, each placed by its matrix under the view's
    // model-view and coloured through the media's own palettes. Needs the
    // rendering services installed; draws nothing without them or past the
    // media's end.
    void DrawFrame(CGraphicOps& ops, int32_t frame) const;
    // Empty past the media's end.
    void GetFrameBox(int32_t frame, UT_Box3& box) const;
    // The sound ids of every sound level of the scene, appended.
    void CollectSoundIds(std::vector<int32_t>& ids) const;
    void SetFrameRate(int32_t framesPerSecond);

    // The place of `path` below a template root: local first, then global;
    // false when below neither.
    static bool MakeRelative(const UT_String& path, std::string& relative, int32_t& root);
    // The root's folder joined with the relative path as a path component.
    static UT_String ResolvePath(const std::string& relative, int32_t root);

protected:
    // The file's place: below a template root, or its absolute path.
    int32_t m_root = kGlobalRoot;
    std::string m_relativePath;

private:
    void Locate(const UT_String& path);

    std::unique_ptr<CPersistentObjBase> m_descriptor;
    mutable UT_String m_absolutePath;
    mutable std::string m_key;
    mutable bool m_hasKey = false;
    int32_t m_marker = 0;

    // Loaded on demand: a cache of what the file shows.
    mutable std::unique_ptr<CM_PaletteList> m_palettes;
    mutable std::unique_ptr<CDopeSheetObj> m_scene;
    mutable int32_t m_length = -1;
    mutable bool m_loadFailed = false;
    mutable bool m_carriedContents = false;
    mutable bool m_itemsPrepared = false;
    mutable std::vector<std::vector<AS_MediaItem>> m_items;
    mutable std::vector<UT_Box3> m_frameBoxes;
};
