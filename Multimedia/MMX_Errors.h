#pragma once

// The multimedia engine's own error codes. Each has a message key of the
// "Localizable" table that its alerts show.
enum MMX_Error : int {
    kMMX_NoError = 0,
    kMMX_FileNotFound = -3502,
    kMMX_UnableInitBuffer = -3503,
    kMMX_InvalidParam = -3504,
    kMMX_UnsupportedFormat = -3505,
    kMMX_FailRead = -3506,
    kMMX_FailReadData = -3507,
    kMMX_FailCompression = -3508,
    kMMX_InvalidFormat = -3509,
    kMMX_NotSeekable = -3511,
    kMMX_FileCorrupted = -3512,
    kMMX_PropertyFileCorrupted = -3513,
    kMMX_ACMFail = -3514,
    kMMX_PrematureEnd = -3515,
};

// The message key of a code; "MMX_Error_Unknown" for any code not listed.
const char* MMX_GetErrorKey(int code);
