#pragma once

#include "String/UT_String.h"

// The critical alerts of sound files; their texts are keys of the
// "Localizable" table, the titles formats filled with the sound's name.
// `error` is an FFmpeg error code, which holds the system's errno negated.

// The message key of an error met while reaching a file.
const char* MMX_SoundFileAccessErrorKey(int error);
// "MMX_SoundFile_AccessError" with the key of the error; answers -1.
int MMX_ReportAccessError(const UT_String& name, int error);
// "MMX_SoundFile_OpenError": the file holds no sound; answers -3509.
int MMX_ReportOpenError(const UT_String& name);
// "MMX_SoundFile_UnknownError"; answers -1.
int MMX_ReportUnknownError(const UT_String& name);
// "MMX_SoundFile_CreateError" with the message of an engine code.
void MMX_ReportCreateError(const UT_String& name, int code);
