/*
 * Base timeline behaviour: the frame setters pass to the subclass's Store hooks, and the current
 * frame and the layer list are pushed into both panes.
 */
#include "Timeline/TL_Timeline.h"

TL_Timeline::TL_Timeline() = default;

TL_Timeline::~TL_Timeline() = default;

void TL_Timeline::SetStartFrame(int frame, int) { StoreStartFrame(frame); }

void TL_Timeline::SetEndFrame(int frame, int) { StoreEndFrame(frame); }

void TL_Timeline::SetCurrentFrame(int frame)
{
    // A pane already at the frame is skipped, so its recorded previous frame, used for its change
    // rect, stays as it was.
    for (TL_TracksViewImpl* tracks : {&m_mainTracks, &m_extraTracks}) {
        if (tracks->GetCurrentFrame() != frame)
            tracks->SetCurrentFrame(frame, 0);
    }
}

int TL_Timeline::GetCurrentFrame() const { return m_mainTracks.GetCurrentFrame(); }

void TL_Timeline::SetLayerList(TL_LayerList* list)
{
    m_layerList = list;
    m_outline.SetLayerList(list);
    m_mainTracks.SetLayerList(list);
    m_extraTracks.SetLayerList(list);
}
