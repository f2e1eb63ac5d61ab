#include "MMX_SoundSource.h"

#include "MMX_SoundEngine.h"

MMX_SoundSource::MMX_SoundSource() { MMX_SoundEngine::GetInstance().RegisterSource(this); }

MMX_SoundSource::~MMX_SoundSource() { MMX_SoundEngine::GetInstance().UnregisterSource(this); }
