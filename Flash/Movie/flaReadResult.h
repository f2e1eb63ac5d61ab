#pragma once
// Why reading a movie failed, so that the import can tell the user in words
// that fit (flaMovie::GetReadResult after flaMovie::Read).

enum class flaReadResult {
    Ok,
    CannotOpen,
    // Fewer than the eight header bytes.
    CannotReadHeader,
    // Not "FWS", "CWS" or "ZWS".
    NotFlash,
    // "CWS" (zlib) or "ZWS" (LZMA): compressed movies are not read.
    Compressed,
    // The header's length is 20 bytes or less.
    TooShort,
    // The header's length is larger than the file.
    LengthBeyondFile,
    // A frame less than one pixel wide or high.
    FrameTooSmall,
    // Frames times what they show (sprites included) is more than we hold.
    TooLarge,
    // A tag runs past the end of the file (or of its sprite): the file was
    // cut short.
    CutShort,
    // The progress was stopped while the tags were read.
    Cancelled,
    // The bytes or the frames could not be had.
    OutOfMemory,
    // Read on a movie without a reader, or on one read already.
    Unusable
};

// The string-table key of the message for a failed read; null for Ok and
// Cancelled (the user asked for it: nothing is shown).
const char* flaReadResultKey(flaReadResult result);
