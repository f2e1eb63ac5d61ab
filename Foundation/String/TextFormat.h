#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

// The engine's printf: the C library's conversions plus the platform's own.
//   %s   NUL-terminated UTF-8 C string ("(null)" for null)
//   %@   const UT_String* ("(null)" for null)
//   %S   NUL-terminated UTF-16 string, const char16_t* (also %ls)
//   %C   one UTF-16 code unit (also %lc)
//   %P   length-prefixed Mac OS Roman string, const unsigned char*
//   %c   a byte, read as Mac OS Roman when it is not ASCII
//   %p   "0x" and the address in hexadecimal
//   %D %U %O  the same as %ld %lu %lo
// Length modifiers hh h l ll q (64-bit) j z t L; an argument may be chosen by
// position ("%2$s", "%*3$d"). Widths and precisions of the text conversions
// count UTF-16 code units. %n writes nothing. A conversion the engine does not
// know is copied as it stands.
std::string FormatText(std::string_view format, va_list args);
