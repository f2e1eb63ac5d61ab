#pragma once

#include <map>
#include <set>
#include <string>

class AS_MediaLinkLevelObj;
class AS_MediaObj;
class FL_ExportContext;
class FL_SizeReporter;
struct DD_MediaLinkSegment;
class flaFrame;
class flaPlacement;
class flaSprite;

// Turns the linked animations of an export into sprites: each linked media
// once, its own frames built with the export's machinery, then placed by
// every cell of a media-link level that shows it, at the media frame the
// cell shows.
class FL_MediaLinkExporter {
public:
    FL_MediaLinkExporter(FL_ExportContext* context, FL_SizeReporter* reporter);
    FL_MediaLinkExporter(const FL_MediaLinkExporter&) = delete;
    FL_MediaLinkExporter& operator=(const FL_MediaLinkExporter&) = delete;

    // Places the sprite of the media the level shows at the frame index.
    void ExportCell(flaFrame* frame, int frameIndex, flaPlacement* placement, AS_MediaLinkLevelObj* level,
                    int reportParent);

private:
    // The media's sprite, built on first use; null for a media that cannot
    // be loaded or that shows itself (directly or through others).
    flaSprite* SpriteFor(const DD_MediaLinkSegment& run, int reportParent);
    flaSprite* BuildSprite(AS_MediaObj& media, const DD_MediaLinkSegment& run, int reportParent);

    // By object and by file, so that two objects of one file share a sprite
    // and a file that links itself is seen whichever object links it.
    std::map<const AS_MediaObj*, flaSprite*> m_sprites;
    std::map<std::string, flaSprite*> m_spritesByFile;
    std::set<const AS_MediaObj*> m_building;
    std::set<std::string> m_buildingFiles;
    FL_ExportContext* m_context;
    FL_SizeReporter* m_reporter;
};
