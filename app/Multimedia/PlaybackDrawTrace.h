#pragma once

// A record of when playback frames reached the screen, for measuring picture
// against sound in the running program: when the environment variable
// QUENLO_PLAYBACK_TRACE names a file, every draw of the playback picture
// while the clock runs appends "<frame> <played sample> <sample of the
// frame>" to it, the played sample being the output's play position at that
// moment (-1 for the last when the steady clock paces). Without the variable
// nothing is installed.
void PlaybackDrawTrace_install();
