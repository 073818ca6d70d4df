#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <time.h>
#include <string>

using namespace zorevik;

namespace {

// Sets the process's time zone for one test and puts the old one back.
class ZoneScope {
public:
    explicit ZoneScope(const char *Zone)
    {
        if (const char *Old = std::getenv("TZ")) {
            HadOld = true;
            OldZone = Old;
        }
        setenv("TZ", Zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (HadOld)
            setenv("TZ", OldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool HadOld = false;
    std::string OldZone;
};

double RealTimeSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}

}  // namespace

TEST(SystemClock, UtcOffsetFollowsTheLocalZone)
{
    // POSIX zone strings count west positive: "UTC-3" is three hours east of UTC.
    const struct {
        const char *Zone;
        int Seconds;
    } Cases[] = {{"UTC0", 0}, {"UTC-3", 10800}, {"EST5", -18000}, {"IST-5:30", 19800},
                 // daylight saving time the whole year round: the offset in force counts it
                 {"EST5EDT,0/0,J365/25", -14400}};
    for (const auto &C : Cases) {
        ZoneScope Scope(C.Zone);
        EXPECT_EQ(SystemUtcOffsetSeconds(), C.Seconds) << C.Zone;
    }
}

TEST(SystemClock, LocalDateTimeCountsDaysFromTheEndOf1899)
{
    const struct {
        const char *Zone;
        double OffsetDays;
    } Cases[] = {{"UTC0", 0.0}, {"UTC-3", 3.0 / 24.0}, {"EST5", -5.0 / 24.0}};
    for (const auto &C : Cases) {
        ZoneScope Scope(C.Zone);
        // Bounded by the clock the program reads: time() follows a coarser clock that can
        // stand more than a second away from it (seen right after a virtual machine resumed).
        const double Before = RealTimeSeconds() - 0.001;  // the count keeps whole milliseconds
        const double Now = NowLocalDateTime();
        const double After = RealTimeSeconds() + 0.001;
        // 1 January 1970 is day 25569 of that count.
        EXPECT_GE(Now, Before / 86400.0 + 25569.0 + C.OffsetDays) << C.Zone;
        EXPECT_LE(Now, After / 86400.0 + 25569.0 + C.OffsetDays) << C.Zone;
    }
}

TEST(SystemClock, TestsCanSetTheClockAndGiveItBack)
{
    SetClockForTesting([] { return 41939.5; });  // 27 October 2014, 12:00
    EXPECT_DOUBLE_EQ(NowLocalDateTime(), 41939.5);
    ResetClockForTesting();
    EXPECT_GT(NowLocalDateTime(), 41939.5 + 365.0);
}
