#pragma once
// A sound of an imported movie written as a file the sound import takes: its
// MP3 frames as they are, or its samples (decoded from ADPCM) as a 16-bit or
// 8-bit linear WAV file.

#include <string>

class flaSound;

// Writes the event sound, or the run of the streamed sound's blocks from the
// start frame on, at the path with ".mp3" or ".wav" appended (the path then
// says which); the file is made anew (an existing one is refused). False,
// with no file left, for a format that has no such file or a failing write.
bool FL_WriteSoundFile(const flaSound& sound, int startFrame, std::string& path);
