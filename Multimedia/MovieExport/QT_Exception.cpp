/*
 * Maps export error codes to text and converts errno and FFmpeg errors to the Mac-style codes the
 * export uses. what() builds its message into a mutable member on each call. Any failure while
 * building it is caught, so it stays noexcept.
 */
#include "MovieExport/QT_Exception.h"

#include <cerrno>

extern "C" {
#include <libavutil/error.h>
}

namespace {

const char* QT_TextOf(int32_t code)
{
    switch (code) {
    case -39: return "End of file error";
    case -43: return "File not found error";
    case -50: return "Parameter error";
    case -108: return "Memory full error";
    case -109: return "NIL master pointer error";
    case -117: return "Block is locked error";
    case -157: return "Invalid pixel depth error";
    case -192: return "Resource not found";
    case -223: return "Invalid compression type";
    case -2008: return "Invalid media error";
    case -2009: return "Invalid track error";
    case -2010: return "Invalid movie error";
    case -2014: return "Invalid duration error";
    case -2015: return "Invalid time error";
    case -3000: return "Invalid component ID";
    default: return "unknown";
    }
}

} // namespace

QT_Exception::~QT_Exception() = default;

const char* QT_Exception::what() const noexcept
{
    // String building can throw bad_alloc; if it does, the empty message is returned instead.
    try {
        if (m_code == kQT_NilPointer)
            m_message = "NULL pointer exception";
        else
            m_message = std::string(QT_TextOf(m_code)) + "(" + std::to_string(m_code) + ")";
    } catch (...) {
        m_message.clear();
    }
    return m_message.c_str();
}

int32_t QT_Exception::CodeOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return -43;
    case ENOMEM: return -108;
    case EINVAL:
    case ERANGE: return -50;
    // Unlisted errno values are simply negated, for example errno 5 gives -5.
    default: return -error;
    }
}

int32_t QT_Exception::CodeOfAVError(int error)
{
    if (error == AVERROR_EOF)
        return -39;
    // FFmpeg's tagged errors are matched before the errno range test below.
    if (error == AVERROR_ENCODER_NOT_FOUND || error == AVERROR_MUXER_NOT_FOUND)
        return -3000;
    if (error == AVERROR_INVALIDDATA)
        return -50;
    // FFmpeg's own errors of the system are negated errno values.
    if (error < 0 && error > -4096)
        return CodeOfErrno(-error);
    // Every other code, negative or not, passes through unchanged.
    return error;
}

void QT_Exception::ThrowIfAVError(int error)
{
    if (error < 0)
        throw QT_Exception(CodeOfAVError(error));
}
