#pragma once

#include <cstddef>
#include <cstdint>

// Numbers of an Illustrator file are written with a decimal point whatever
// the reader's locale; the C library's conversions follow the process's
// locale (the program takes it from the environment), under which "0.5"
// reads as 0. These read the file's own notation.

// The longest decimal number at the start of [begin, end): optional sign,
// digits, optional point and digits. Returns the characters used, 0 when
// none form a number.
size_t IM_ReadDecimal(const char* begin, const char* end, double& value);

// A colour fraction 0..1 as one byte: value x 255 truncated toward zero,
// held within 0..255 (a fraction a little over 1 stays white, a negative
// one black, never wrapping round).
uint8_t IM_FractionToByte(double value);
