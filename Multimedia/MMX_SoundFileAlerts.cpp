/*
 * Builds the critical alerts of sound-file failures: each title is a localized format filled with
 * the sound's name, each message a localized text chosen from the failure, and each report returns
 * the code its caller passes on.
 */
#include "MMX_SoundFileAlerts.h"

#include "Bundle/NSBundleRef.h"
#include "Interface/MessagePanel.h"
#include "MMX_Errors.h"
#include "String/CheckedFormat.h"

extern "C" {
#include <libavutil/error.h>
}

#include <cerrno>

namespace {

std::string SoundFileAlertTitle(const char* key, const UT_String& name)
{
    return CheckedFormat(NSBundle_localizedString(key), {name.str()});
}

int SoundFileAlert(const char* titleKey, const UT_String& name, const std::string& message, int answer)
{
    // `answer` is handed back unchanged, so the return of each report is fixed here by its caller,
    // not by the alert.
    MessagePanel_runCriticalAlertWithMessage(SoundFileAlertTitle(titleKey, name), message, "OKButton");
    return answer;
}

} // namespace

const char* MMX_SoundFileAccessErrorKey(int error)
{
    // Codes are matched in FFmpeg's negated form, so a raw positive errno falls to the generic
    // key; for example AVERROR(EROFS) from a read-only volume picks the locked-file message.
    switch (error) {
    case AVERROR(ENOSPC):
    case AVERROR(EDQUOT):
        return "MMX_SoundFile_ErrorDiskFull";
    case AVERROR(ENOENT):
    case AVERROR(ENOTDIR):
    case AVERROR(ENAMETOOLONG):
    case AVERROR(ELOOP):
        return "MMX_SoundFile_ErrorBadPath";
    case AVERROR(EACCES):
    case AVERROR(EPERM):
    case AVERROR(EROFS):
    case AVERROR(ETXTBSY):
        return "MMX_SoundFile_ErrorFLocked";
    case AVERROR_INVALIDDATA:
    case AVERROR_DECODER_NOT_FOUND:
    case AVERROR_DEMUXER_NOT_FOUND:
    case AVERROR_PATCHWELCOME:
    case AVERROR_EOF:
        return "MMX_SoundFile_InvalidFormatError";
    default:
        return "MMX_SoundFile_ErrorAccessFile";
    }
}

int MMX_ReportAccessError(const UT_String& name, int error)
{
    return SoundFileAlert("MMX_SoundFile_AccessError", name,
                          NSBundle_localizedString(MMX_SoundFileAccessErrorKey(error)), -1);
}

int MMX_ReportOpenError(const UT_String& name)
{
    return SoundFileAlert("MMX_SoundFile_OpenError", name,
                          NSBundle_localizedString("MMX_SoundFile_InvalidFormatError"), kMMX_InvalidFormat);
}

int MMX_ReportUnknownError(const UT_String& name)
{
    return SoundFileAlert("MMX_SoundFile_UnknownError", name,
                          NSBundle_localizedString("MMX_SoundFile_ErrorAccessFileUnknown"), -1);
}

void MMX_ReportCreateError(const UT_String& name, int code)
{
    // The message is a format whose one argument is the localized text of the code's key; the
    // alert's answer is dropped, since this report returns nothing.
    const std::string message = CheckedFormat(NSBundle_localizedString("MMX_SoundFile_ErrorInvalidFileFormat"),
                                              {NSBundle_localizedString(MMX_GetErrorKey(code))});
    SoundFileAlert("MMX_SoundFile_CreateError", name, message, code);
}
