#pragma once

#include <cstdint>

class CCorvaneDocImp;

// Plays the open project in the modal playback window and returns when the
// window has closed: renders the range into the frame cache, collects its
// sounds, runs the window and releases everything (the frame cache file
// too). `scenePlanning`: the scene as composed in scene planning, or with
// `wholeMovie` every visible scene; otherwise the current scene (or its
// selected range). Always 0.
int32_t MMX_PlaybackCtrl_playDocument(CCorvaneDocImp* document, bool scenePlanning, bool wholeMovie);
