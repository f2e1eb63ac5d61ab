#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class AS_SoundElement;

// Opens the sound-level editor's window on a working list of a level's sound
// elements, which it changes in place (and never frees); answers true when
// the user closed it with OK. The colour is red | green << 8 | blue << 16 |
// alpha << 24. The window side installs the editor; without one nothing is
// shown and the answer is false.
bool SE_SoundLevelEditor_DoDialog(std::vector<AS_SoundElement>* elements, int32_t frameCount, int32_t frameRate,
                                  uint32_t color);

using SE_SoundLevelEditorPresenter =
    std::function<bool(std::vector<AS_SoundElement>& elements, int32_t frameCount, int32_t frameRate, uint32_t color)>;
// Installs the editor (the window's, or a test's) and returns the previous one.
SE_SoundLevelEditorPresenter SE_SoundLevelEditor_SetPresenter(SE_SoundLevelEditorPresenter presenter);
