#pragma once

#include <chrono>
#include <cstdint>

// The library's date: an absolute time in seconds since 1 January 2001
// 00:00:00 GMT, read and made as calendar components in the system time
// zone of the moment (TZ), so a date kept as components names the same
// calendar time wherever it is read back.
class TB_Date {
public:
    // 1 January 2001 00:00:00 GMT.
    TB_Date() = default;
    explicit TB_Date(double absoluteTime) : m_absoluteTime(absoluteTime) {}
    // A calendar time in the system time zone; the seconds are whole.
    TB_Date(int32_t year, int8_t month, int8_t day, int8_t hour, int8_t minute, int32_t second);
    // A date of the file system.
    static TB_Date FromSystemTime(std::chrono::system_clock::time_point time);
    static TB_Date Now();

    double GetAbsoluteTime() const { return m_absoluteTime; }
    std::chrono::system_clock::time_point ToSystemTime() const;

    // -1 earlier, 0 the same, 1 later.
    int Compare(const TB_Date& other) const;
    bool operator==(const TB_Date& other) const { return Compare(other) == 0; }
    bool operator!=(const TB_Date& other) const { return Compare(other) != 0; }
    bool operator<(const TB_Date& other) const { return Compare(other) < 0; }
    bool operator>(const TB_Date& other) const { return Compare(other) > 0; }

    int32_t GetYear() const;
    int8_t GetMonth() const;
    int8_t GetDay() const;
    int8_t GetHour() const;
    int8_t GetMinute() const;
    // The fraction of a second is dropped.
    int32_t GetSecond() const;

    // Seconds between 1 January 1970 and 1 January 2001, both GMT.
    static constexpr double kUnixOffset = 978307200.0;

private:
    struct Components;
    Components Split() const;

    double m_absoluteTime = 0.0;
};
