/*
 * Turns each linked media into one flaSprite, cached by media object and by absolute file, and
 * places it from media-link cells. SpriteFor guards against a media that links back into itself
 * with two building sets, which are filled only while BuildSprite runs. BuildSprite borrows the
 * export context. It swaps in the media's palette list, sets the render list aside and pins a
 * report entry. It then exports each media frame through the context's element and scene-sound
 * export, and restores all three afterwards.
 */
#include "Export/FL_MediaLinkExporter.h"

#include "Export/FL_ExportContext.h"
#include "Export/FL_SizeReporter.h"

#include "Levels/AS_MediaLinkLevelObj.h"
#include "Media/AS_MediaObj.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Movie/flaSprite.h"
#include "Render/AS_DopeSheetRenderData.h"
#include "String/CheckedFormat.h"

#include <memory>

FL_MediaLinkExporter::FL_MediaLinkExporter(FL_ExportContext* context, FL_SizeReporter* reporter)
    : m_context(context), m_reporter(reporter)
{
}

void FL_MediaLinkExporter::ExportCell(flaFrame* frame, int frameIndex, flaPlacement* placement,
                                      AS_MediaLinkLevelObj* level, int reportParent)
{
    if (!frame || !level)
        return;
    const DD_MediaLinkSegment* run = level->FindRunAt(frameIndex, 1);
    if (!run || !run->media)
        return;
    flaSprite* sprite = SpriteFor(*run, reportParent);
    // The sprite is placed at the media frame this cell maps to through the run, not at the scene
    // frame.
    if (sprite)
        frame->PlaceSprite(sprite, placement, int(run->MapFrame(frameIndex)));
}

flaSprite* FL_MediaLinkExporter::SpriteFor(const DD_MediaLinkSegment& run, int reportParent)
{
    AS_MediaObj* media = run.media.Get();
    const std::string file = media->GetAbsolutePath().str();
    if (const auto cached = m_sprites.find(media); cached != m_sprites.end())
        return cached->second;
    // A hit by file is also stored under this object, so the next lookup finds it in the first
    // map.
    if (const auto cached = m_spritesByFile.find(file); cached != m_spritesByFile.end())
        return m_sprites[media] = cached->second;
    // A media that shows itself would be built inside its own building for
    // ever: where it links back it shows nothing.
    if (m_building.count(media) || m_buildingFiles.count(file)) {
        // The warning is given at every such link, and this null is not cached.
        if (m_context)
            m_context->AddWarning(UT_String(
                CheckedFormat(UT_String::Localized("FL_MediaLinkCycle").str(), {std::string(run.GetDisplayName().c_str())})
                    .c_str()));
        return nullptr;
    }
    flaSprite* sprite = nullptr;
    // A media that cannot be loaded has no palettes; loading said why.
    if (media->GetPaletteList()) {
        // Marked before building and cleared after, so only a link met during this media's own
        // build counts as a cycle.
        m_building.insert(media);
        m_buildingFiles.insert(file);
        sprite = BuildSprite(*media, run, reportParent);
        m_building.erase(media);
        m_buildingFiles.erase(file);
    }
    // A null from an unloadable media is cached too, so it is not tried again.
    m_sprites[media] = sprite;
    m_spritesByFile[file] = sprite;
    return sprite;
}

flaSprite* FL_MediaLinkExporter::BuildSprite(AS_MediaObj& media, const DD_MediaLinkSegment& run, int reportParent)
{
    flaMovie* movie = m_context ? m_context->GetMovie() : nullptr;
    if (!movie)
        return nullptr;
    FL_DrawingExporter& drawings = m_context->GetDrawingExporter();
    CM_PaletteList* palettes = drawings.GetPaletteList();
    // The context's palette list is saved here and put back last, after the render list.
    drawings.SetPaletteList(media.GetPaletteList());
    // The media's elements come placed by their own matrices.
    std::unique_ptr<AS_DopeSheetRenderData> renderList = m_context->SetAsideRenderList();

    auto sprite = std::make_unique<flaSprite>(movie);
    // While an enclosing media's entry is pinned, AddItem returns that entry, so a nested media
    // counts toward the outermost one.
    const int item = m_reporter ? m_reporter->AddItem(run.GetDisplayName(), reportParent) : 0;
    sprite->SetReportEntry(item);
    // Whatever the media's frames hold counts for its entry, nested media
    // included; the entry of an enclosing media is pinned again after.
    const int outerPin = m_reporter ? m_reporter->GetPinnedItem() : 0;
    if (m_reporter)
        m_reporter->PinItem(item);
    const int length = media.GetLength();
    sprite->AddFrames(length);
    CDopeSheetObj* scene = nullptr;
    AS_CellIterator cells;
    if (media.GetScene(cells))
        scene = cells.GetScene();
    for (int i = 0; i < length; ++i) {
        flaFrame* frame = sprite->GetFrame(i);
        if (!frame)
            break;
        frame->SetReportId(item);
        FL_ElementList elements;
        for (int k = 0; k < media.GetItemCount(i); ++k) {
            FL_Element element;
            if (media.GetItem(i, k, element.matrix, element.level))
                elements.push_back(element);
        }
        // Depth restarts at 1 for each media frame and is passed by reference to ExportElements.
        int depth = 1;
        m_context->ExportElements(frame, i, elements, depth, item);
        // Sounds go in only when the media yields a scene through GetScene.
        if (scene)
            m_context->ExportSceneSounds(scene, frame, i, item);
    }
    if (m_reporter) {
        if (outerPin)
            m_reporter->PinItem(outerPin);
        else
            m_reporter->UnpinItem();
    }
    // Released from the unique_ptr and handed to the movie; the returned pointer is what the
    // caches keep.
    flaSprite* made = sprite.release();
    movie->AddSprite(made);
    m_context->RestoreRenderList(std::move(renderList));
    drawings.SetPaletteList(palettes);
    return made;
}
