/*
 * Converts between the library's seconds-since-2001 value and calendar components in the current
 * local zone. mktime is used going in and localtime_r coming out; the system clock is reached by
 * adding or removing kUnixOffset. Every component getter runs a full conversion of its own.
 */
#include "Dates/TB_Date.h"

#include <cmath>
#include <ctime>

// These defaults are what Split answers when localtime_r fails: 1 January 2001, midnight.
struct TB_Date::Components {
    int32_t year = 2001;
    int8_t month = 1, day = 1, hour = 0, minute = 0;
    int32_t second = 0;
};

TB_Date::TB_Date(int32_t year, int8_t month, int8_t day, int8_t hour, int8_t minute, int32_t second)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // Let the zone's rules decide whether daylight saving applies then.
    parts.tm_isdst = -1;
    // mktime folds out-of-range fields into the next unit. In a GMT zone, 2001-01-01 00:00:00
    // gives 978307200 seconds, an absolute time of 0.
    const std::time_t seconds = std::mktime(&parts);
    m_absoluteTime = static_cast<double>(seconds) - kUnixOffset;
}

TB_Date TB_Date::FromSystemTime(std::chrono::system_clock::time_point time)
{
    // system_clock counts from 1970 GMT, so the fractional seconds only need the offset removed.
    const auto since = std::chrono::duration<double>(time.time_since_epoch()).count();
    return TB_Date(since - kUnixOffset);
}

TB_Date TB_Date::Now() { return FromSystemTime(std::chrono::system_clock::now()); }

std::chrono::system_clock::time_point TB_Date::ToSystemTime() const
{
    const auto since = std::chrono::duration<double>(m_absoluteTime + kUnixOffset);
    using Duration = std::chrono::system_clock::duration;
    // duration_cast truncates toward zero to the clock's tick.
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<Duration>(since));
}

int TB_Date::Compare(const TB_Date& other) const
{
    if (m_absoluteTime < other.m_absoluteTime)
        return -1;
    return m_absoluteTime > other.m_absoluteTime ? 1 : 0;
}

TB_Date::Components TB_Date::Split() const
{
    // The second a fraction belongs to is the one it started in, also
    // before 2001 (floor, not truncation of the absolute time).
    const std::time_t seconds = static_cast<std::time_t>(std::floor(m_absoluteTime + kUnixOffset));
    std::tm parts{};
    Components result;
    // localtime_r need not notice a changed TZ by itself.
    tzset();
    // With the floor, an absolute time of -0.5 falls in second 978307199, the last second of 2000
    // GMT; truncating -0.5 first would have given 978307200. On failure the default Components
    // come back.
    if (!localtime_r(&seconds, &parts))
        return result;
    result.year = parts.tm_year + 1900;
    result.month = static_cast<int8_t>(parts.tm_mon + 1);
    result.day = static_cast<int8_t>(parts.tm_mday);
    result.hour = static_cast<int8_t>(parts.tm_hour);
    result.minute = static_cast<int8_t>(parts.tm_min);
    result.second = parts.tm_sec;
    return result;
}

int32_t TB_Date::GetYear() const { return Split().year; }
int8_t TB_Date::GetMonth() const { return Split().month; }
int8_t TB_Date::GetDay() const { return Split().day; }
int8_t TB_Date::GetHour() const { return Split().hour; }
int8_t TB_Date::GetMinute() const { return Split().minute; }
int32_t TB_Date::GetSecond() const { return Split().second; }
