#pragma once

#include <chrono>
#include <cstdint>

// A 64-bit identifier made of the local date and time and a process-wide
// counter, from the top bit down: year - 2000 (8 bits), month (4), day (5),
// hour (5), minute (6), second (6), millisecond (10), counter (low 20 bits).
uint64_t UT_MakeTimeStampId();
// The same at a given moment (tests).
uint64_t UT_MakeTimeStampId(std::chrono::system_clock::time_point now);
