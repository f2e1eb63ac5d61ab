#pragma once

#include <cstdint>

class AS_CellIterator;
class MMX_ExportComponent;
struct QT_PixMap;

// What the track sources of a movie export ask of the movie builder while
// the export component pulls their data.
class MMX_TrackSourceManager {
public:
    virtual ~MMX_TrackSourceManager() = default;
    // The progress counter goes back by `count` frames.
    virtual void RewindFrames(int32_t count) = 0;
    // Renders the frame into the frame world; may throw.
    virtual void RenderVideoFrame(int32_t sceneKey, AS_CellIterator* iterator, int32_t frame) = 0;
    virtual QT_PixMap GetFramePixMap() = 0;
    virtual bool IsCancelled() = 0;
    virtual MMX_ExportComponent* GetExporter() = 0;
    // One frame produced; 0 stops the export (ended early or cancelled).
    virtual int32_t NextFrame() = 0;
};
