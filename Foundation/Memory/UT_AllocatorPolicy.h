#pragma once

// Keeps memory the program frees for its own next use instead of handing it
// back to the system at once. Playback and the first redraws free and take
// back large buffers (display lists, Mesa's vertex and texture buffers) every
// frame; with the C library's default thresholds each round trip went to the
// system and faulted its pages in again, which made frames late whenever
// another core was busy. Called once, first thing in main, before any thread
// starts.
void UT_KeepFreedMemory();
