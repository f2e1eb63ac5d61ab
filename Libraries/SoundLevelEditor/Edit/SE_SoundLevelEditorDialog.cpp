/*
 * Routes every editor request through one callback held in a function-local static, which starts
 * empty. Installing a callback swaps it in and returns the old one. A null list or an empty
 * callback answers false without calling anything.
 */
#include "Edit/SE_SoundLevelEditorDialog.h"

#include "Levels/AS_SoundElement.h"

#include <utility>

namespace {

SE_SoundLevelEditorPresenter& SoundLevelEditorPresenter()
{
    static SE_SoundLevelEditorPresenter presenter;
    return presenter;
}

} // namespace

bool SE_SoundLevelEditor_DoDialog(std::vector<AS_SoundElement>* elements, int32_t frameCount, int32_t frameRate,
                                  uint32_t color)
{
    const SE_SoundLevelEditorPresenter& presenter = SoundLevelEditorPresenter();
    return elements && presenter && presenter(*elements, frameCount, frameRate, color);
}

SE_SoundLevelEditorPresenter SE_SoundLevelEditor_SetPresenter(SE_SoundLevelEditorPresenter presenter)
{
    return std::exchange(SoundLevelEditorPresenter(), std::move(presenter));
}
