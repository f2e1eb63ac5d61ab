/*
 * Mirrors the composition order behind the selection manager's cell iterator into timeline layers,
 * one per order node, in node order. Three things are kept in step: the owned layers, the level id
 * of each layer, and the node indices that show as rows once collapsed subtrees are skipped.
 * Rebuild reuses layers by level id, refreshes them from ReadLevel, and re-places frame symbols
 * only when the cached cell keys say they changed. The selection is held in layer indices; row
 * methods translate through the row list. SelectionChanged pushes the selection into the manager's
 * iterator and notifies observers, and m_notifying keeps SelectionUpdate from answering that echo.
 */
#include "Document/TL_PelmoLayerList.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Cells/AS_CellIterator.h"
#include "Composition/AS_CompositionOrder.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Draw/TL_DrawingSymbol.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Model/TL_CameraLayer.h"
#include "Model/TL_ElementLayer.h"
#include "Model/TL_MediaLayer.h"
#include "Model/TL_PegLayer.h"
#include "Model/TL_SoundLayer.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Settings/TL_UISettings.h"
#include "Shared/AS_CommonDrawingLevel.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// Takes the red, green and blue channels of the settings color and always sets alpha to 255.
TL_Color OpaqueSettingsColor(const TL_UISettings::Color& color) { return TL_Color(color.red, color.green, color.blue, 255); }

} // namespace

// What one node of the order gives its layer.
struct TL_PelmoLayerList::LevelValues {
    std::string name;
    // Stays 1, like the other defaults, only when nothing overrides it; ReadLevel always sets
    // depth and the three flags from the node, even for a node without a level.
    int depth = 1;
    bool visible = true;
    bool collapsed = false;
    // True when the node's flag 5 is zero.
    bool excluded = false;
    std::string note;
    // Kept apart from note so that an empty note reaches the layer as a null pointer rather than
    // an empty string.
    bool hasNote = false;
    // Start and length stay 0 for a node without a level, which gives an empty track.
    int start = 0;
    int length = 0;
    TL_Color barColor;
    TL_Color rowColor;
};

// Only the controller is stored here; there is no document or manager until SetDocument.
TL_PelmoLayerList::TL_PelmoLayerList(TimelineControllerRef controller) : m_controller(controller) {}

TL_PelmoLayerList::~TL_PelmoLayerList()
{
    // The observer is removed before the layers are deleted, so the manager holds no pointer to a
    // list being torn down.
    if (m_manager)
        m_manager->RemoveObserver(this);
    DeleteAllLayers();
}

// The symbol cache is keyed by layer pointer, so it is cleared along with the layers; a new layer
// at a freed address must not meet stale keys. m_levelIds is left to the callers.
void TL_PelmoLayerList::DeleteAllLayers()
{
    for (TL_Layer* layer : m_layers)
        delete layer;
    m_layers.clear();
    m_symbolSources.clear();
}

// Drops the layer's cache entry before freeing it, for the same pointer-reuse reason. The caller
// still has to erase the layer from m_layers and m_levelIds.
void TL_PelmoLayerList::ForgetLayer(TL_Layer* layer)
{
    m_symbolSources.erase(layer);
    delete layer;
}

void TL_PelmoLayerList::SetDocument(CAnimationSetObj* document, SP_SelectionMgrObservable* manager,
                                    SPO_SettingsMgr* settings)
{
    DeleteAllLayers();
    m_levelIds.clear();
    m_rows.clear();
    m_document = document;
    // The observer is re-registered only when the manager really changes, so the same manager
    // never gets this list twice.
    if (manager != m_manager) {
        if (m_manager)
            m_manager->RemoveObserver(this);
        if (manager)
            manager->AddObserver(this);
    }
    m_manager = manager;
    m_settings = settings;
    // Must run before Rebuild: Rebuild looks up each selected index in m_levelIds, which was just
    // emptied.
    SetLayerSelection(TL_Selection());
    Rebuild();
}

// Like SetDocument without the rebuild; the document, manager and observer registration stay as
// they are.
void TL_PelmoLayerList::Clear()
{
    DeleteAllLayers();
    m_levelIds.clear();
    m_rows.clear();
    SetLayerSelection(TL_Selection());
}

AS_CompositionOrder* TL_PelmoLayerList::GetOrder() const
{
    return m_manager ? m_manager->GetCellIterator().GetOrder() : nullptr;
}

// The node gives depth and three flags: flag 4 set means visible, flag 3 set means collapsed, flag
// 5 zero means excluded. A level adds its name, note, exposed span (negative spans clamp to 0) and
// colors. Without a document, the colors fall back to the defaults for the level's kind.
TL_PelmoLayerList::LevelValues TL_PelmoLayerList::ReadLevel(const AS_CompositionOrder& order, int node) const
{
    AS_DopeSheetLevelObj* level = order.GetNodeLevel(node);
    LevelValues values;
    values.depth = order.GetNodeDepth(node);
    values.visible = order.GetNodeFlag4(node) != 0;
    values.collapsed = order.GetNodeFlag3(node) != 0;
    values.excluded = order.GetNodeFlag5(node) == 0;
    if (!level)
        return values;
    values.name = level->GetDisplayName().str();
    values.note = level->GetNote().str();
    values.hasNote = !values.note.empty();
    values.start = level->GetFirstExposedFrame();
    values.length = std::max(0, level->GetExposedSpan());
    // A camera's own start and length replace the exposure span read above.
    if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level)) {
        values.start = camera->GetStartFrame();
        // A locked camera shows an empty track.
        values.length = camera->GetLockFlag() ? 0 : std::max(0, camera->GetCameraLength());
    }
    CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    TL_UISettings* settings = m_document ? m_document->GetTimelineUISettings() : nullptr;
    // The color lookups get -1 as the scene id when there is no current scene.
    const int sceneId = scene ? scene->GetSceneId() : -1;
    values.barColor = OpaqueSettingsColor(settings ? settings->GetLevelColor(sceneId, level->GetLevelId(), level->GetKind())
                                           : TL_UISettings::DefaultLevelColor(level->GetKind()));
    values.rowColor = OpaqueSettingsColor(settings ? settings->GetLevelBackgroundColor(sceneId, level->GetLevelId())
                                           : TL_UISettings::DefaultBackgroundColor());
    return values;
}

// Picks the layer class from the level's dynamic type, checking drawing, peg, camera and sound in
// that order. Any other level, and a null one, becomes a media layer. The caller owns the new
// layer.
TL_Layer* TL_PelmoLayerList::CreateLayer(AS_DopeSheetLevelObj* level, const LevelValues& v)
{
    const std::string* note = v.hasNote ? &v.note : nullptr;
    if (dynamic_cast<AS_DrawingLevelObj*>(level)) {
        // Among drawing levels, only vector graphic levels give a non-image element layer.
        const bool image = dynamic_cast<AS_VectorGraphicLevelObj*>(level) == nullptr;
        return new TL_ElementLayer(v.name, v.depth, v.visible, v.collapsed, v.start, v.length, v.barColor, v.rowColor,
                                   note, v.excluded, image);
    }
    if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level)) {
        // The loop length comes from the common peg level, or falls back to the exposed length
        // when there is none.
        const int loop = peg->GetCommon() ? peg->GetCommon()->GetLength() : v.length;
        return new TL_PegLayer(v.name, v.depth, v.visible, v.collapsed, v.start, v.length, v.barColor, v.rowColor,
                               note, v.excluded, loop, this);
    }
    if (dynamic_cast<AS_CameraLevelObj*>(level)) {
        CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
        // Bold marks the camera that is the current scene's camera level.
        const bool bold = scene && scene->GetCameraLevel() == level;
        return new TL_CameraLayer(v.name, v.depth, v.visible, v.collapsed, v.start, v.length, v.barColor, v.rowColor,
                                  note, bold, v.excluded, this);
    }
    if (auto* sound = dynamic_cast<AS_SoundLevel*>(level)) {
        return new TL_SoundLayer(v.name, v.depth, v.visible, v.collapsed, v.start, v.length, v.barColor, v.rowColor,
                                 note, v.excluded, sound, this);
    }
    return new TL_MediaLayer(v.name, v.depth, v.visible, v.collapsed, v.start, v.length, v.barColor, v.rowColor, note,
                             v.excluded);
}

// Refreshes a reused layer in place. When keepSymbols is true, SymbolsStillHold has already
// confirmed that the start and length are unchanged, so the length is left alone and the symbols
// placed earlier stay valid.
void TL_PelmoLayerList::UpdateLayer(TL_Layer& layer, AS_DopeSheetLevelObj* level, const LevelValues& v,
                                    bool keepSymbols) const
{
    layer.SetName(v.name);
    layer.SetDepth(v.depth);
    layer.SetVisible(v.visible);
    layer.SetCollapsed(v.collapsed);
    layer.SetNote(v.hasNote ? &v.note : nullptr);
    layer.SetExcluded(v.excluded);
    TL_Track& track = layer.GetTrack();
    track.SetStart(v.start);
    if (!keepSymbols)
        track.SetLength(v.length);
    track.SetBarColor(v.barColor);
    track.SetRowColor(v.rowColor);
    // A peg's loop length is only updated when a common level exists; otherwise it keeps its old
    // value. Camera boldness is recomputed because the current scene may have changed. A sound
    // layer gets the cast level, which is null if the level is no longer a sound level.
    if (auto* pegLayer = dynamic_cast<TL_PegLayer*>(&layer)) {
        auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
        if (peg && peg->GetCommon())
            pegLayer->SetLoopLength(peg->GetCommon()->GetLength());
    } else if (dynamic_cast<TL_CameraLayer*>(&layer)) {
        CDopeSheetObj* scene = m_document ? m_document->GetCurrentScene() : nullptr;
        layer.SetBold(scene && scene->GetCameraLevel() == level);
    } else if (auto* soundLayer = dynamic_cast<TL_SoundLayer*>(&layer)) {
        soundLayer->SetLevel(dynamic_cast<AS_SoundLevel*>(level));
    }
}

// Symbols follow the cells' drawings without reading any drawing's
// content: a cell showing another drawing than the frame before starts a
// key, the same drawing holds, an empty cell breaks the run. A level's
// drawings have one file name each, so the same drawing is the same file;
// the drawing table is only asked where the key changes, since building file
// names for every frame of a long scene would cost more than the rest of a
// rebuild.
void TL_PelmoLayerList::PlaceFrameSymbols(TL_ElementLayer& layer, AS_DopeSheetLevelObj* level)
{
    // Symbols are written at offsets from the track start, while cell keys are read at absolute
    // frames. A key whose drawing lookup fails counts as an empty cell. Example keys 4,4,-1,4,7
    // give key, hold, nothing, key, key.
    auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level);
    if (!drawings)
        return;
    TL_Track& track = layer.GetTrack();
    const int start = track.GetStart();
    const int length = track.GetLength();
    int previousKey = -1;
    const AS_DopeSheetDrawingObj* previous = nullptr;
    for (int offset = 0; offset < length; ++offset) {
        const int key = drawings->GetCellKey(start + offset);
        const AS_DopeSheetDrawingObj* drawing = nullptr;
        if (key != -1)
            drawing = key == previousKey ? previous : drawings->GetDrawingByKey(key);
        if (drawing)
            track.SetSymbol(offset, drawing == previous ? TL_ElementLayer::GetHoldSymbol() : TL_ElementLayer::GetKeySymbol());
        previousKey = drawing ? key : -1;
        previous = drawing;
    }
}

// Both a test and a cache update. It returns true only when the span, the drawing count and every
// cell key over the span match what was cached for this layer. Otherwise it rewrites the cache and
// returns false. Non-drawing layers return false without touching the cache.
bool TL_PelmoLayerList::SymbolsStillHold(const TL_Layer& layer, AS_DopeSheetLevelObj* level, const LevelValues& values)
{
    auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level);
    if (!drawings || !dynamic_cast<const TL_ElementLayer*>(&layer))
        return false;
    const TL_Track& track = layer.GetTrack();
    const bool sameSpan = track.GetStart() == values.start && track.GetLength() == values.length;
    const std::vector<AS_DrawingCell>& cells = drawings->GetCells();
    // A change in the number of drawings also forces symbols to be placed again, even when every
    // key is the same.
    const size_t drawingCount = drawings->GetSharedData() ? drawings->GetSharedData()->GetDrawings().size() : 0;
    // operator[] creates an empty entry on first use, so a new layer never matches and always gets
    // placed.
    SymbolSource& source = m_symbolSources[&layer];
    // The size check comes before the loop, which indexes keys by offset. Example: cached start
    // 10, keys {2,2,5}. If cell 12 is now empty, -1 differs from 5, so the cache becomes {2,2,-1}
    // and the result is false.
    bool same = sameSpan && source.drawingCount == drawingCount && source.keys.size() == size_t(values.length);
    for (int offset = 0; same && offset < values.length; ++offset) {
        const size_t frame = size_t(values.start + offset);
        // Frames past the end of the cell vector count as empty (-1).
        same = source.keys[size_t(offset)] == (frame < cells.size() ? cells[frame].drawingKey : -1);
    }
    if (same)
        return true;
    source.drawingCount = drawingCount;
    source.keys.resize(size_t(values.length));
    for (int offset = 0; offset < values.length; ++offset) {
        const size_t frame = size_t(values.start + offset);
        source.keys[size_t(offset)] = frame < cells.size() ? cells[frame].drawingKey : -1;
    }
    return false;
}

// Linear search over the ids kept parallel to m_layers; gives the layer index of the first match,
// or -1.
int TL_PelmoLayerList::FindLayerOfLevelId(int levelId) const
{
    const auto found = std::find(m_levelIds.begin(), m_levelIds.end(), levelId);
    return found == m_levelIds.end() ? -1 : static_cast<int>(found - m_levelIds.begin());
}

void TL_PelmoLayerList::Rebuild()
{
    AS_CompositionOrder* order = GetOrder();
    // Without a manager or an order, only the selection is reset; the layers are left untouched.
    if (!m_manager || !order) {
        m_selection = TL_Selection();
        return;
    }
    // The selection follows its levels, not its indices.
    std::vector<int> selectedIds;
    std::vector<TL_CellsSelection> selectedCells;
    // The selection is captured as level ids plus cell selections before layers move, so it can be
    // mapped onto the new indices afterwards.
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        selectedIds.push_back(m_levelIds[static_cast<size_t>(m_selection.GetAt(i))]);
        selectedCells.push_back(m_selection.GetCellsAt(i));
    }
    const int anchor = m_selection.GetAnchor();
    const int anchorId = anchor >= 0 && anchor < GetLayerCount() ? m_levelIds[static_cast<size_t>(anchor)] : -1;

    // i only advances when nothing was erased, because erasing shifts the next entry into slot i.
    for (size_t i = 0; i < m_levelIds.size();) {
        if (order->FindNode(m_levelIds[i]) == -1) {
            ForgetLayer(m_layers[i]);
            m_layers.erase(m_layers.begin() + static_cast<std::ptrdiff_t>(i));
            m_levelIds.erase(m_levelIds.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    // Each node gets one layer in node order, so from here on layer index and node index are the
    // same.
    const int count = order->GetNodeCount();
    std::vector<int> ids;
    std::vector<TL_Layer*> layers;
    ids.reserve(static_cast<size_t>(count));
    layers.reserve(static_cast<size_t>(count));
    m_rows.clear();
    // A node is hidden while the last shown row is collapsed and the node lies deeper than it.
    // Example: depths 1 (collapsed), 2, 3, 1 give rows for nodes 0 and 3 only.
    int shownDepth = 1;
    bool shownCollapsed = false;
    for (int node = 0; node < count; ++node) {
        AS_DopeSheetLevelObj* level = order->GetNodeLevel(node);
        const int levelId = order->GetNodeKey(node);
        const LevelValues values = ReadLevel(*order, node);
        const int existing = FindLayerOfLevelId(levelId);
        TL_Layer* layer = nullptr;
        if (existing != -1) {
            layer = m_layers[static_cast<size_t>(existing)];
            const bool keepSymbols = SymbolsStillHold(*layer, level, values);
            UpdateLayer(*layer, level, values, keepSymbols);
            // Symbols are placed again only when the cache reported a change.
            if (auto* element = dynamic_cast<TL_ElementLayer*>(layer); element && !keepSymbols)
                PlaceFrameSymbols(*element, level);
        } else {
            layer = CreateLayer(level, values);
            if (auto* element = dynamic_cast<TL_ElementLayer*>(layer)) {
                // Primes the cache for the new layer; the answer is ignored because the layer has
                // no symbols yet.
                SymbolsStillHold(*layer, level, values);
                PlaceFrameSymbols(*element, level);
            }
        }
        ids.push_back(levelId);
        layers.push_back(layer);
        if (!shownCollapsed || values.depth <= shownDepth) {
            m_rows.push_back(node);
            shownDepth = values.depth;
            shownCollapsed = values.collapsed;
        }
    }
    m_levelIds = std::move(ids);
    m_layers = std::move(layers);

    // With nothing selected before, nothing is restored and no notification goes out.
    if (selectedIds.empty())
        return;
    TL_Selection kept;
    // The selection survives only if the anchor's level is still in the order. Otherwise it
    // becomes empty, and observers are still notified of that.
    const int newAnchor = anchorId == -1 ? -1 : FindLayerOfLevelId(anchorId);
    if (newAnchor != -1) {
        kept.SetAnchor(newAnchor);
        for (size_t i = 0; i < selectedIds.size(); ++i) {
            const int index = FindLayerOfLevelId(selectedIds[i]);
            if (index != -1)
                kept.AddWithCells(index, selectedCells[i]);
        }
    }
    m_selection = kept;
    SelectionChanged();
}

// Selected layers hidden under a collapsed parent are left out of the row selection. The anchor
// becomes -1 when its layer is not shown.
TL_Selection TL_PelmoLayerList::GetRowSelection() const
{
    TL_Selection rows;
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        const auto found = std::find(m_rows.begin(), m_rows.end(), m_selection.GetAt(i));
        if (found != m_rows.end())
            rows.AddWithCells(static_cast<int>(found - m_rows.begin()), m_selection.GetCellsAt(i));
    }
    const int anchor = m_selection.GetAnchor();
    const auto found = std::find(m_rows.begin(), m_rows.end(), anchor);
    rows.SetAnchor(anchor == -1 || found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin()));
    return rows;
}

// Each entry must be a valid row. The anchor becomes the layer of the first entry, not the given
// anchor. Filling gaps then takes in hidden layers between rows: rows mapped to layers 0 and 3
// also select 1 and 2.
void TL_PelmoLayerList::SetRowSelection(const TL_Selection& selection)
{
    TL_Selection layers;
    for (int i = 0; i < selection.GetCount(); ++i)
        layers.AddWithCells(m_rows[static_cast<size_t>(selection.GetAt(i))], selection.GetCellsAt(i));
    layers.SetAnchor(selection.GetCount() > 0 ? m_rows[static_cast<size_t>(selection.GetAt(0))] : -1);
    m_selection = layers;
    FillSelectionGaps();
}

void TL_PelmoLayerList::SetRowSelectionWithChildren(const TL_Selection& selection)
{
    SetRowSelection(selection);
    AddChildren(m_selection);
}

// Stores the selection and fills gaps but notifies nobody; SelectionChanged is left to the caller.
void TL_PelmoLayerList::SetLayerSelection(const TL_Selection& selection)
{
    m_selection = selection;
    FillSelectionGaps();
}

// A sorted copy is used to find the gaps, and each missing index goes into m_selection without
// cells. For example, {5,2} gains 3 and 4.
void TL_PelmoLayerList::FillSelectionGaps()
{
    TL_Selection sorted = m_selection;
    sorted.Sort();
    for (int i = 0; i + 1 < sorted.GetCount(); ++i) {
        for (int index = sorted.GetAt(i) + 1; index < sorted.GetAt(i + 1); ++index)
            m_selection.Add(index);
    }
}

// Returns one past the last descendant, meaning the following layers that are deeper than this
// one. With depths [1,2,3,2,1], layer 0 gives 4 and layer 1 gives 3.
int TL_PelmoLayerList::SubtreeEnd(int layer) const
{
    const int depth = m_layers[static_cast<size_t>(layer)]->GetDepth();
    int end = layer + 1;
    while (end < GetLayerCount() && m_layers[static_cast<size_t>(end)]->GetDepth() > depth)
        ++end;
    return end;
}

void TL_PelmoLayerList::AddChildren(TL_Selection& selection) const
{
    // Indices are added to a copy, so the loop walks only the original entries; nested descendants
    // already fall inside each subtree range.
    TL_Selection widened = selection;
    for (int i = 0; i < selection.GetCount(); ++i) {
        const int layer = selection.GetAt(i);
        for (int child = layer + 1; child < SubtreeEnd(layer); ++child)
            widened.Add(child);
    }
    selection = widened;
}

void TL_PelmoLayerList::SelectChildren()
{
    AddChildren(m_selection);
    SelectionChanged();
}

void TL_PelmoLayerList::SelectAll()
{
    TL_Selection all;
    for (int i = 0; i < GetLayerCount(); ++i)
        all.Add(i);
    // The anchor is layer 0 even when the list is empty.
    all.SetAnchor(0);
    m_selection = all;
    SelectionChanged();
}

void TL_PelmoLayerList::SelectNone()
{
    m_selection = TL_Selection();
    SelectionChanged();
}

// The anchor is the first entry of the current row selection, or the given row when nothing is
// selected. Layers of the old rows lose their selected flag, and each row between the anchor and
// the given row gains it. Example: selected row 4, click row 1, and rows 1 to 4 get selected.
void TL_PelmoLayerList::SelectRowRange(int row)
{
    TL_Selection rows = GetRowSelection();
    const int first = rows.First();
    const int anchor = first == -1 ? row : first;
    // Only reached with row -1 and an empty selection; it clears without notifying.
    if (anchor == -1) {
        SetRowSelection(TL_Selection());
        return;
    }
    for (int r = rows.First(); r != -1; r = rows.Next())
        GetRowLayer(r)->SetSelected(false);
    TL_Selection range(anchor);
    for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r) {
        range.Add(r);
        GetRowLayer(r)->SetSelected(true);
    }
    SetRowSelection(range);
    SelectionChanged();
}

bool TL_PelmoLayerList::IsRowCollapsed(int row) const { return GetRowLayer(row)->IsCollapsed(); }

void TL_PelmoLayerList::SetRowCollapsed(int row, bool collapsed)
{
    // Row and node share the layer index, so flag 3 of that node is written and Rebuild recomputes
    // the rows. Row numbers held by callers may no longer be valid afterwards. Without an order,
    // only the layer's flag changes.
    const int layer = m_rows[static_cast<size_t>(row)];
    m_layers[static_cast<size_t>(layer)]->SetCollapsed(collapsed);
    if (AS_CompositionOrder* order = GetOrder())
        order->SetNodeFlag3(layer, collapsed ? 1 : 0);
    Rebuild();
}

bool TL_PelmoLayerList::HasHiddenLayer() const
{
    // Checks every layer, whether or not it is shown as a row.
    return std::any_of(m_layers.begin(), m_layers.end(), [](const TL_Layer* layer) { return !layer->IsVisible(); });
}

namespace {

// The kinds whose bars make the scene's length: pegs, sounds and the camera
// follow the elements rather than lead them.
bool CountsForSceneLength(const TL_Layer& layer)
{
    // Hidden layers are left out too. Of the kinds this list creates, element and media layers are
    // the ones that count.
    return layer.IsVisible() && !dynamic_cast<const TL_CameraLayer*>(&layer) &&
           !dynamic_cast<const TL_PegLayer*>(&layer) && !dynamic_cast<const TL_SoundLayer*>(&layer);
}

} // namespace

int TL_PelmoLayerList::GetFirstShownFrame() const
{
    // The earliest start among counting layers with non-empty tracks; 0 when there is none.
    int first = INT_MAX;
    for (const TL_Layer* layer : m_layers) {
        if (CountsForSceneLength(*layer) && layer->GetTrack().GetLength() != 0)
            first = std::min(first, layer->GetTrack().GetStart());
    }
    return first == INT_MAX ? 0 : first;
}

int TL_PelmoLayerList::GetLastShownFrame(bool includeMarks) const
{
    // Returns a span, not a frame: one past the furthest GetLastFrame, minus the first shown
    // frame. If the last frame is 29 and the first is 10, the result is 20.
    int end = 0;
    for (const TL_Layer* layer : m_layers) {
        if (CountsForSceneLength(*layer))
            end = std::max(end, layer->GetLastFrame(includeMarks) + 1);
    }
    return end - GetFirstShownFrame();
}

int TL_PelmoLayerList::GetFrameCount(bool includeMarks) const
{
    // Counts from frame 0 over shown rows of every kind, with no first-frame offset subtracted.
    int end = 0;
    for (int row : m_rows)
        end = std::max(end, m_layers[static_cast<size_t>(row)]->GetLastFrame(includeMarks) + 1);
    return end;
}

int TL_PelmoLayerList::GetSelectionStartFrame() const
{
    if (m_selection.GetCount() == 0)
        return 0;
    int first = INT_MAX;
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        const TL_Layer& layer = *m_layers[static_cast<size_t>(m_selection.GetAt(i))];
        // A layer's cell selection start is added to its track start; an entry without cells still
        // adds its cells' start.
        first = std::min(first, layer.GetTrack().GetStart() + m_selection.GetCellsAt(i).GetStart());
    }
    return first;
}

int TL_PelmoLayerList::GetSelectionFrameCount() const
{
    int first = INT_MAX;
    int last = INT_MIN;
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        const TL_Track& track = m_layers[static_cast<size_t>(m_selection.GetAt(i))]->GetTrack();
        const TL_CellsSelection& cells = m_selection.GetCellsAt(i);
        int from = track.GetStart();
        int count = track.GetLength();
        // An entry with cells covers only those cells; one without cells covers the whole track,
        // and an empty track is skipped. Example: track 10..14, and cells 20..22 of a track
        // starting at 0. That gives 22-10+1 = 13.
        if (cells.GetCount() != 0) {
            from += cells.GetStart();
            count = cells.GetCount();
        } else if (count == 0) {
            continue;
        }
        first = std::min(first, from);
        last = std::max(last, from + count - 1);
    }
    return first == INT_MAX ? 0 : last - first + 1;
}

void TL_PelmoLayerList::ClearFrameMarks()
{
    // Only shown rows have their range mark cleared.
    for (int row : m_rows)
        m_layers[static_cast<size_t>(row)]->ClearRangeMark();
}

int TL_PelmoLayerList::FindNextSibling(int layer) const
{
    const int depth = m_layers[static_cast<size_t>(layer)]->GetDepth();
    // Deeper layers are skipped, and a shallower one ends the parent, so the search gives -1. With
    // depths [1,2,3,2,1], the next sibling of layer 1 is 3, and layer 3 has none.
    for (int i = layer + 1; i < GetLayerCount(); ++i) {
        const int d = m_layers[static_cast<size_t>(i)]->GetDepth();
        if (d < depth)
            return -1;
        if (d == depth)
            return i;
    }
    return -1;
}

int TL_PelmoLayerList::FindPreviousSibling(int layer) const
{
    const int depth = m_layers[static_cast<size_t>(layer)]->GetDepth();
    // The mirror of FindNextSibling, walking backwards.
    for (int i = layer - 1; i >= 0; --i) {
        const int d = m_layers[static_cast<size_t>(i)]->GetDepth();
        if (d < depth)
            return -1;
        if (d == depth)
            return i;
    }
    return -1;
}

int TL_PelmoLayerList::GetChildrenFirstFrame(int row) const
{
    const int layer = m_rows[static_cast<size_t>(row)];
    // The row's own start is always included, even when its track is empty; descendants with empty
    // tracks are ignored.
    int first = m_layers[static_cast<size_t>(layer)]->GetTrack().GetStart();
    for (int i = layer + 1; i < SubtreeEnd(layer); ++i) {
        const TL_Track& track = m_layers[static_cast<size_t>(i)]->GetTrack();
        if (track.GetLength() != 0)
            first = std::min(first, track.GetStart());
    }
    return first;
}

int TL_PelmoLayerList::GetChildrenLastFrame(int row) const
{
    const int layer = m_rows[static_cast<size_t>(row)];
    const TL_Track& own = m_layers[static_cast<size_t>(layer)]->GetTrack();
    // With an empty own track this starts at start-1, so any non-empty descendant wins.
    int last = own.GetStart() + own.GetLength() - 1;
    for (int i = layer + 1; i < SubtreeEnd(layer); ++i) {
        const TL_Track& track = m_layers[static_cast<size_t>(i)]->GetTrack();
        if (track.GetLength() != 0)
            last = std::max(last, track.GetStart() + track.GetLength() - 1);
    }
    return last;
}

void TL_PelmoLayerList::GetSubtreeFrames(const TL_Layer* layer, int* first, int* count) const
{
    // The layer is looked up by pointer, and its own track counts along with its subtree. Both
    // outputs are 0 when the layer is not in the list or every track is empty.
    const auto found = std::find(m_layers.begin(), m_layers.end(), layer);
    *first = 0;
    *count = 0;
    if (found == m_layers.end())
        return;
    const int index = static_cast<int>(found - m_layers.begin());
    int from = INT_MAX;
    int last = INT_MIN;
    for (int i = index; i < SubtreeEnd(index); ++i) {
        const TL_Track& track = m_layers[static_cast<size_t>(i)]->GetTrack();
        if (track.GetLength() == 0)
            continue;
        from = std::min(from, track.GetStart());
        last = std::max(last, track.GetStart() + track.GetLength() - 1);
    }
    if (from == INT_MAX)
        return;
    *first = from;
    *count = last - from + 1;
}

std::string TL_PelmoLayerList::GetCurrentLevelName() const
{
    // Returns the note text of the cell iterator's current level, or an empty string when there is
    // none.
    AS_DopeSheetLevelObj* level = m_manager ? m_manager->GetCellIterator().GetLevel() : nullptr;
    return level ? level->GetNote().str() : std::string();
}

bool TL_PelmoLayerList::IsSelectionPartlyHidden() const
{
    // Unlike HasHiddenLayer, this looks only at the selected layers.
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        if (!m_layers[static_cast<size_t>(m_selection.GetAt(i))]->IsVisible())
            return true;
    }
    return false;
}

bool TL_PelmoLayerList::CanClone() const
{
    // Needs exactly one selected layer, and that layer must not be the camera.
    if (m_selection.GetCount() != 1)
        return false;
    const TL_Layer* layer = m_layers[static_cast<size_t>(m_selection.GetAt(0))];
    return dynamic_cast<const TL_CameraLayer*>(layer) == nullptr;
}

bool TL_PelmoLayerList::IsPegOrCameraSelected() const
{
    if (m_selection.GetCount() != 1)
        return false;
    const TL_Layer* layer = m_layers[static_cast<size_t>(m_selection.GetAt(0))];
    return dynamic_cast<const TL_PegLayer*>(layer) || dynamic_cast<const TL_CameraLayer*>(layer);
}

void TL_PelmoLayerList::SelectionToCellIterator(const TL_Selection& selection, AS_CellIterator& iterator) const
{
    // An empty selection leaves the iterator as it was.
    if (selection.GetCount() == 0)
        return;
    AS_CompositionOrder* order = GetOrder();
    int lowest = INT_MAX;
    int highest = INT_MIN;
    int end = 0;
    for (int i = 0; i < selection.GetCount(); ++i) {
        const int index = selection.GetAt(i);
        const TL_Track& track = m_layers[static_cast<size_t>(index)]->GetTrack();
        const TL_CellsSelection& cells = selection.GetCellsAt(i);
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
        // An entry with cells ends at its last selected cell, otherwise at the end of its track.
        // The range always starts at frame 0, and levels span the lowest to the highest selected
        // layer. Layer 2 (track 5..14) plus layer 4 (track start 0, cells 3..4) gives end 14.
        const int last = cells.GetCount() != 0 ? track.GetStart() + cells.GetStart() + cells.GetCount() - 1
                                               : track.GetStart() + track.GetLength() - 1;
        end = std::max(end, last);
    }
    // The iterator counts levels by display position.
    auto position = [order](int node) { return order ? order->GetDisplayPosition(node) : node; };
    iterator.SetRange(AS_CellPos{0, position(lowest)}, AS_CellPos{end, position(highest)});
    const int anchor = selection.GetAnchor();
    if (anchor >= 0 && anchor < GetLayerCount())
        iterator.SetCell(m_layers[static_cast<size_t>(anchor)]->GetTrack().GetStart(), position(anchor));
}

int TL_PelmoLayerList::SelectionKindOfAnchor() const
{
    const int anchor = m_selection.GetAnchor();
    AS_CompositionOrder* order = GetOrder();
    // The anchor layer index is used directly as a node index.
    if (anchor < 0 || !order || anchor >= order->GetNodeCount())
        return SP_SelectionManager::kNothing;
    AS_DopeSheetLevelObj* level = order->GetNodeLevel(anchor);
    // Drawing is checked before the other kinds; a null or unlisted level gives -1.
    if (dynamic_cast<AS_DrawingLevelObj*>(level))
        return SP_SelectionManager::kDrawing;
    if (dynamic_cast<AS_CameraLevelObj*>(level))
        return SP_SelectionManager::kCamera;
    if (dynamic_cast<AS_PegLevelObj*>(level))
        return SP_SelectionManager::kPeg;
    if (dynamic_cast<AS_SoundLevel*>(level))
        return SP_SelectionManager::kSound;
    if (dynamic_cast<AS_MediaLinkLevelObj*>(level))
        return SP_SelectionManager::kMediaLink;
    return -1;
}

void TL_PelmoLayerList::SelectionChanged()
{
    if (!m_manager)
        return;
    // The iterator is written first, because the manager's selection is taken from the iterator's
    // level.
    SelectionToCellIterator(m_selection, m_manager->GetCellIterator());
    if (m_selection.GetCount() == 0)
        m_manager->ClearSelection();
    else
        m_manager->SetSelection(m_manager->GetCellIterator().GetLevel(), 0);
    const int kind = m_selection.GetAnchor() == -1 ? SP_SelectionManager::kNothing : SelectionKindOfAnchor();
    // With a kind of -1, no notification goes out.
    if (kind == -1)
        return;
    // This list also observes the manager, so the flag makes SelectionUpdate ignore its own
    // notification.
    m_notifying = true;
    m_manager->NotifyObservers(SP_SelectionMgrObserverData{0, kind});
    m_notifying = false;
}

void TL_PelmoLayerList::SelectionUpdate(const SP_SelectionMgrObserverData& data)
{
    if (m_notifying)
        return;
    // A nonzero reserved value rebuilds the layers; value 3 also resets the playback range. The
    // views update without the window title.
    if (data.reserved != 0) {
        Rebuild();
        if (data.reserved == 3)
            TimelineControllerRef_setupPlayBackRange(m_controller);
        UpdateViews(false);
        return;
    }
    const bool wasEmpty = m_selection.GetCount() == 0;
    AS_DopeSheetLevelObj* level = m_manager ? m_manager->GetSelectedLevel() : nullptr;
    // No selected level, a path point or a peg part clears the selection, and the views refresh
    // only if something was selected before.
    if (!level || data.kind == SP_SelectionManager::kPathPoint || data.kind == SP_SelectionManager::kPegPart) {
        m_selection = TL_Selection();
        if (!wasEmpty)
            UpdateViews(false);
        return;
    }
    // A level with no layer leaves the previous selection as it was. m_selection is set directly,
    // so nothing is pushed back to the manager.
    const int layer = FindLayerOfLevelId(level->GetLevelId());
    if (layer != -1) {
        TL_Selection single(layer);
        single.SetAnchor(layer);
        m_selection = single;
    }
    if (!(wasEmpty && m_selection.GetCount() == 0))
        UpdateViews(false);
}

int TL_PelmoLayerList::GetSceneCount() const { return m_document ? m_document->GetSceneCount() : 0; }

// Needs a document and a valid position; neither is checked.
std::string TL_PelmoLayerList::GetSceneName(int position) const
{
    return m_document->GetSceneAt(position)->GetName().str();
}

int TL_PelmoLayerList::GetCurrentSceneIndex() const
{
    const int count = GetSceneCount();
    for (int i = 0; i < count; ++i) {
        if (m_document->GetSceneAt(i) == m_document->GetCurrentScene())
            return i;
    }
    // Returns the scene count, one past the last position, when the current scene is not found;
    // this is 0 without a document.
    return count;
}

void TL_PelmoLayerList::SetCurrentScene(int position)
{
    // Needs a document. The new scene goes to the dope sheet proxy's scene-changed notice only
    // when a proxy exists.
    CDopeSheetObj* scene = m_document->GetSceneAt(position);
    m_document->SetCurrentScene(scene);
    if (AS_DopeSheetNotifProxy* proxy = m_document->GetDopeSheetNotifProxy())
        proxy->NotifySceneChanged(nullptr, 5, scene);
}

void TL_PelmoLayerList::UpdateViews(bool withTitle)
{
    TimelineControllerRef_update(m_controller);
    // The title is given the current scene's position.
    if (withTitle)
        TimelineControllerRef_updateWindowTitle(m_controller, GetCurrentSceneIndex());
}

void TL_PelmoLayerList::UpdateTrackViews() { TimelineControllerRef_updateTrackViews(m_controller); }
