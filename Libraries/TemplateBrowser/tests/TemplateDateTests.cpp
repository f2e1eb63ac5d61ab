/*
 * Tests TB_Date's conversion between an absolute time in seconds and calendar components in the
 * process's time zone. ZoneScope sets TZ for the length of a scope, so each case reads and
 * rebuilds the components under a chosen zone. As the cases show, absolute 0 is 2001-01-01
 * 00:00:00 UTC.
 */
#include <gtest/gtest.h>

#include "Dates/TB_Date.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets TZ for one test and puts the previous value back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        // m_had tells an unset TZ apart from one that was set, so the destructor can unset it
        // instead of setting it to an empty value.
        if (const char* old = std::getenv("TZ")) {
            m_had = true;
            m_old = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneScope()
    {
        // tzset makes the C library read TZ again; without it the change would not take effect in
        // the conversions.
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

struct DateCase {
    const char* zone;
    double absolute;
    int year, month, day, hour, minute, second;
};

TEST(TemplateDateTests, ComponentsInTheSystemZoneRoundTrip)
{
    // Worked example: 366 days after 2001-01-01 is 2002-01-02, since 2001 has 365 days, and 3661 s
    // adds 1 h 1 min 1 s. In the CET case, 181 days lead to July 1 and summer time adds 2 h.
    const DateCase cases[] = {
        {"UTC0", 0.0, 2001, 1, 1, 0, 0, 0},
        {"UTC0", 0.75, 2001, 1, 1, 0, 0, 0},
        // Half a second before 2001 is still the last second of 2000.
        {"UTC0", -0.5, 2000, 12, 31, 23, 59, 59},
        {"UTC0", 86400.0 * 366 + 3661.25, 2002, 1, 2, 1, 1, 1},
        // Central Europe in summer: two hours ahead of GMT.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 86400.0 * 181 + 30, 2001, 7, 1, 2, 0, 30},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 0.0, 2001, 1, 1, 1, 0, 0},
        // New York in winter: five hours behind.
        {"EST5EDT,M3.2.0,M11.1.0", 0.0, 2000, 12, 31, 19, 0, 0},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.absolute));
        ZoneScope zone(c.zone);
        const TB_Date date(c.absolute);
        EXPECT_EQ(date.GetYear(), c.year);
        EXPECT_EQ(date.GetMonth(), c.month);
        EXPECT_EQ(date.GetDay(), c.day);
        EXPECT_EQ(date.GetHour(), c.hour);
        EXPECT_EQ(date.GetMinute(), c.minute);
        EXPECT_EQ(date.GetSecond(), c.second);
        // Rebuilt from the components read in the same zone, so the result should land on the same
        // whole second.
        const TB_Date back(date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(),
                           date.GetSecond());
        // Whole seconds survive; the fraction is dropped on the way.
        EXPECT_DOUBLE_EQ(back.GetAbsoluteTime(), std::floor(c.absolute));
    }
}

TEST(TemplateDateTests, ComponentsKeptInOneZoneNameTheSameCalendarTimeInAnother)
{
    int32_t parts[6];
    {
        ZoneScope zone("UTC0");
        // 1000 s is 00:16:40 UTC.
        const TB_Date date(1000.0);
        parts[0] = date.GetYear();
        parts[1] = date.GetMonth();
        parts[2] = date.GetDay();
        parts[3] = date.GetHour();
        parts[4] = date.GetMinute();
        parts[5] = date.GetSecond();
    }
    ZoneScope zone("JST-9");
    // The same components read in JST, nine hours ahead, name an instant 32400 s earlier: 1000 -
    // 32400.
    const TB_Date read(parts[0], int8_t(parts[1]), int8_t(parts[2]), int8_t(parts[3]), int8_t(parts[4]), parts[5]);
    EXPECT_EQ(read.GetHour(), 0);
    EXPECT_EQ(read.GetMinute(), 16);
    EXPECT_DOUBLE_EQ(read.GetAbsoluteTime(), 1000.0 - 9 * 3600);
}

TEST(TemplateDateTests, ComparisonsAndCopies)
{
    const TB_Date early(10.0), late(10.5);
    const TB_Date copy = early;
    // Compare answers -1, 0 or 1.
    EXPECT_EQ(early.Compare(copy), 0);
    EXPECT_EQ(early.Compare(late), -1);
    EXPECT_EQ(late.Compare(early), 1);
    EXPECT_TRUE(early == copy);
    EXPECT_TRUE(early != late);
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(late > early);
    EXPECT_EQ(TB_Date().GetAbsoluteTime(), 0.0);
    const TB_Date fromSystem = TB_Date::FromSystemTime(early.ToSystemTime());
    // Checked within a microsecond rather than for exact equality, since the round trip through
    // system time may not keep every bit of the double.
    EXPECT_NEAR(fromSystem.GetAbsoluteTime(), 10.0, 1e-6);
}

} // namespace
