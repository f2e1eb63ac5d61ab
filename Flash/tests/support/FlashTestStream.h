#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// A C stream over a byte vector, for tests of writers that take a FILE*.
// It holds refuseAfter bytes at most (negative: any number) and refuses a
// byte beyond, as a full disk does; bytes already there may be rewritten.
// Seeking works within what was written.
// The vector must outlive the stream; fclose frees the stream's state.
// calls, when given, counts the stream's own writes and seeks, as the
// system would see them (the stream is unbuffered then).
struct TestStreamCalls {
    int writes = 0;
    int seeks = 0;
};
std::FILE* OpenTestStream(std::vector<uint8_t>* sink, long refuseAfter = -1, bool unbuffered = false,
                          TestStreamCalls* calls = nullptr);
