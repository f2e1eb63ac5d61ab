#pragma once

#include "Outline/TL_OutlineViewImpl.h"
#include "Tracks/TL_TracksViewImpl.h"

class TL_LayerList;

// The engine parts behind one timeline window: the outline, the tracks and
// ruler of the main pane and of the extra pane, and the layer list all of
// them show (not owned).
class TL_Timeline {
public:
    TL_Timeline();
    virtual ~TL_Timeline();
    TL_Timeline(const TL_Timeline&) = delete;
    TL_Timeline& operator=(const TL_Timeline&) = delete;

    // The flag is handed along; it changes nothing here.
    virtual void SetStartFrame(int frame, int flag);
    virtual void SetEndFrame(int frame, int flag);
    virtual void SetCurrentFrame(int frame);
    virtual int GetCurrentFrame() const;
    virtual bool IsPlaybackRangeFree() const = 0;
    virtual void SetPlaybackRangeFree(bool free) = 0;
    virtual int GetStartFrame() const = 0;
    virtual int GetEndFrame() const = 0;
    virtual void StoreStartFrame(int frame) = 0;
    virtual void StoreEndFrame(int frame) = 0;

    void SetLayerList(TL_LayerList* list);
    TL_OutlineViewImpl* GetOutlineImpl() { return &m_outline; }
    TL_TracksViewImpl* GetMainTracksImpl() { return &m_mainTracks; }
    TL_TracksViewImpl* GetExtraTracksImpl() { return &m_extraTracks; }
    TL_LayerList* GetLayerList() const { return m_layerList; }

protected:
    TL_OutlineViewImpl m_outline;
    TL_TracksViewImpl m_mainTracks{10};
    TL_TracksViewImpl m_extraTracks{10};
    TL_LayerList* m_layerList = nullptr;
};
