#pragma once

#include <cstdint>
#include <exception>
#include <string>

// Four characters packed most significant byte first, as subtypes and atom
// types are written.
constexpr uint32_t QT_FourCC(const char (&c)[5])
{
    return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
           uint32_t(uint8_t(c[3]));
}

// The code of a missing object, atom or resource.
constexpr int32_t kQT_NilPointer = int32_t(QT_FourCC("nilp"));

// The error of the movie export: every failing media call raises it with a
// Mac-style error code, and the boundary of each user-level operation
// catches it.
class QT_Exception : public std::exception {
public:
    explicit QT_Exception(int32_t code) : m_code(code) {}
    ~QT_Exception() override;

    int32_t GetCode() const { return m_code; }
    // The code's text with the code in brackets ("Parameter error(-50)"),
    // or "NULL pointer exception" for a missing object. Built anew at every
    // call; valid while the exception lives.
    const char* what() const noexcept override;

    // The nearest code of an FFmpeg error (AVERROR): out of memory, missing
    // file, bad argument, end of file; others keep their own number.
    static int32_t CodeOfAVError(int error);
    // The same for a POSIX errno value.
    static int32_t CodeOfErrno(int error);
    // Raises the FFmpeg error when `error` is negative.
    static void ThrowIfAVError(int error);

private:
    int32_t m_code;
    mutable std::string m_message;
};
