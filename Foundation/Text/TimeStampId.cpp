/*
 * Packs the local calendar time of a moment, its millisecond and a process-wide call counter into
 * one 64-bit value, each part masked to its width by Field and shifted into place. The counter
 * goes up atomically on every call, so ids made within the same millisecond still differ in their
 * low 20 bits until the counter wraps after 2^20 calls.
 */
#include "Text/TimeStampId.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>

namespace {

std::atomic<uint32_t> g_counter{0};

// 2001-01-01 00:00:00 UTC, the platform's reference date, in Unix seconds.
constexpr int64_t kReferenceDate = 978307200;

uint64_t Field(int64_t value, int bits, int shift)
{
    // Keeps the low `bits` bits and shifts them up. For example, Field(12, 4, 52) sets bits 52 to
    // 55 to 1100. A value wider than its field, such as 300 in 8 bits, keeps only 300 & 255 = 44.
    return (static_cast<uint64_t>(value) & ((uint64_t{1} << bits) - 1)) << shift;
}

} // namespace

uint64_t UT_MakeTimeStampId() { return UT_MakeTimeStampId(std::chrono::system_clock::now()); }

uint64_t UT_MakeTimeStampId(std::chrono::system_clock::time_point now)
{
    const double unixSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    const auto wholeSeconds = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm local{};
    localtime_r(&wholeSeconds, &local);

    const double sinceReference = unixSeconds - static_cast<double>(kReferenceDate);
    // The fraction of the second is taken from seconds since the reference date, and floor keeps
    // it in [0, 1) for times before it too. The clamp holds the result to 999, the top of its
    // range, should the product round up to 1000.
    const int64_t milliseconds =
        std::min<int64_t>(999, static_cast<int64_t>((sinceReference - std::floor(sinceReference)) * 1000.0));
    // Relaxed order is enough: only that each call gets a distinct count matters, not its order
    // against other memory.
    const uint32_t counter = g_counter.fetch_add(1, std::memory_order_relaxed);

    return Field(local.tm_year + 1900 - 2000, 8, 56) | Field(local.tm_mon + 1, 4, 52) | Field(local.tm_mday, 5, 47) |
           Field(local.tm_hour, 5, 42) | Field(local.tm_min, 6, 36) | Field(local.tm_sec, 6, 30) |
           Field(milliseconds, 10, 20) | Field(counter, 20, 0);
}
