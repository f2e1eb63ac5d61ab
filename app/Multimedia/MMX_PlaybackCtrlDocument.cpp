#include "Multimedia/MMX_PlaybackCtrlDocument.h"

#include "Document/CCorvaneDocImp.h"
#include "Playback/MMX_PlaybackCtrl.h"

#include <memory>
#include <new>

int32_t MMX_PlaybackCtrl_playDocument(CCorvaneDocImp* document, bool scenePlanning, bool wholeMovie)
{
    if (!document || !document->GetAnimationSet())
        return 0;
    std::unique_ptr<MMX_PlaybackCtrl> playback(new (std::nothrow) MMX_PlaybackCtrl);
    if (!playback)
        return 0;
    // A cancelled rendering or a missing window shows nothing more here:
    // the playback object has already released what it made.
    playback->Prepare(document->GetAnimationSet(), scenePlanning, wholeMovie, document->GetDrawingViewTransform());
    return 0;
}
