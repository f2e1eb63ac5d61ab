/*
 * Turns failed checks into ShellAssertion exceptions and sends log lines to a replaceable sink, or
 * to standard error with a fixed prefix when no sink is set.
 */
#include "Shell/ShellAssertion.h"

#include <cstdio>

void ShellAssertParameter(bool holds, const char* condition)
{
    if (!holds)
        throw ShellAssertion(std::string("Invalid parameter not satisfying: ") + condition);
}

void ShellAssert(bool holds, const char* text)
{
    if (!holds)
        throw ShellAssertion(text);
}

namespace {
std::function<void(const std::string&)> g_logSink;
}

void ShellLog(const std::string& line)
{
    // A sink gets the line as given, without the prefix and newline added for standard error.
    if (g_logSink)
        g_logSink(line);
    else
        std::fprintf(stderr, "Quenlo: %s\n", line.c_str());
}

void ShellLog_setSink(std::function<void(const std::string&)> sink)
{
    g_logSink = std::move(sink);
}
