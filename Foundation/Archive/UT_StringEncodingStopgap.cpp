// Until the value string decodes text encodings itself, its byte-buffer
// constructor with an encoding reads the bytes as they are. The definition is
// weak so that the value string's own one replaces it; this file goes away
// when that lands.
#include "String/UT_String.h"

__attribute__((weak)) UT_String::UT_String(const char* bytes, int count, UT_TextEncoding) : UT_String(bytes, count) {}
