#pragma once

#include <exception>
#include <string>

// The exception of the file classes. It carries either a system error number
// (its text comes from the "BSDErrors" string table) or, with error -1, a
// message of its own; and the path of the file concerned, when known.
class CFileException : public std::exception {
public:
    // The error of a path that names something other than a plain file or a
    // folder (a pipe, a device, a socket), which the system has no number for.
    static constexpr int kNotPlainFile = -2;

    // A system error: the message is the localized text of the error's name.
    CFileException(int error, const char* path);
    // A failure of the file classes themselves (error -1).
    CFileException(const char* message, const char* path);
    CFileException(const CFileException& other) = default;
    CFileException& operator=(const CFileException& other) = default;
    ~CFileException() override = default;

    const char* what() const noexcept override { return m_message.c_str(); }
    int GetError() const { return m_error; }
    // Null when the exception names no file.
    const char* GetFileName() const { return m_hasFileName ? m_fileName.c_str() : nullptr; }

    // The text shown for a system error number.
    static std::string ErrorText(int error);

private:
    void SetFileName(const char* path);

    int m_error = -1;
    std::string m_message;
    std::string m_fileName;
    bool m_hasFileName = false;
};
