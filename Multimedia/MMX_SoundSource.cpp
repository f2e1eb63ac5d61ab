/*
 * Registers each source with the engine for its whole life; the overview path swaps the sound
 * path's extension for wff, and is empty when the sound has no path.
 */
#include "MMX_SoundSource.h"

#include "FileUtils/UT_FileUtils.h"
#include "MMX_SoundEngine.h"

MMX_SoundSource::MMX_SoundSource() { MMX_SoundEngine::GetInstance().RegisterSource(this); }

MMX_SoundSource::~MMX_SoundSource() { MMX_SoundEngine::GetInstance().UnregisterSource(this); }

UT_String MMX_SoundSource::GetWaveformPath() const
{
    const UT_String path = GetSoundPath();
    return path.IsEmpty() ? path : UT_ReplaceExtension(path, UT_String("wff"));
}
