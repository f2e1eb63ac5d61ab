#pragma once

#include "Objects/NSObjectRef.h"

#include <functional>
#include <string>

// A broken promise between the shell's own objects (an unknown mode name, a
// document window put front without a document): the interface layer's
// assertion, with the text it always reported.
using ShellAssertion = NSInternalInconsistencyException;

// Throws "Invalid parameter not satisfying: <condition>" unless `holds`.
void ShellAssertParameter(bool holds, const char* condition);
// Throws `text` unchanged unless `holds`.
void ShellAssert(bool holds, const char* text);

// One line of the program's log (standard error); tests may take the lines.
void ShellLog(const std::string& line);
// Replaces where log lines go; an empty sink restores standard error.
void ShellLog_setSink(std::function<void(const std::string&)> sink);
