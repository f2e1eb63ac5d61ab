/*
 * Maps the engine's error codes to message keys with one switch. Any code outside the enum, or one
 * the enum skips such as -3510, falls to the unknown key, so a caller always gets a key to show.
 */
#include "MMX_Errors.h"

const char* MMX_GetErrorKey(int code)
{
    switch (code) {
    // Success still has a key, the empty explanation, so the result is never null.
    case kMMX_NoError:
        return "MMX_AlertEmptyExplanation";
    case kMMX_FileNotFound:
        return "MMX_Error_FileNotFound";
    case kMMX_UnableInitBuffer:
        return "MMX_Error_UnableInitBuffer";
    case kMMX_InvalidParam:
        return "MMX_Error_InvalidParam";
    case kMMX_UnsupportedFormat:
        return "MMX_Error_UnsupportedFormat";
    // Both read failures show one message.
    case kMMX_FailRead:
    case kMMX_FailReadData:
        return "MMX_Error_FailRead";
    case kMMX_FailCompression:
        return "MMX_Error_FailCompression";
    case kMMX_InvalidFormat:
        return "MMX_Error_InvalidFormat";
    case kMMX_NotSeekable:
        return "MMX_Error_NotSeekable";
    case kMMX_FileCorrupted:
        return "MMX_Error_FileCorrupted";
    case kMMX_PropertyFileCorrupted:
        return "MMX_Error_PropertyFileCorrupted";
    case kMMX_ACMFail:
        return "MMX_Error_ACM_Fail";
    case kMMX_PrematureEnd:
        return "MMX_Error_PrematureEnd";
    default:
        return "MMX_Error_Unknown";
    }
}
