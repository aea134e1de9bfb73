#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "classic/classic_method.hpp"
#include "common/real48.hpp"
#include "common/types.hpp"

namespace pe {
namespace {

bool SameBytes(Real48 a, Real48 b)
{
    const Real48Bytes x = BytesOfReal48(a), y = BytesOfReal48(b);
    for (int i = 0; i < 6; ++i)
        if (x.byte[i] != y.byte[i]) return false;
    return true;
}

// A longitude typed in hours, kept in degrees, comes back through the
// classic method's door as the very hours the classic method stored before:
// the dialog's default, the batch tests' sites, the range's ends, and typed
// decimals of every length up to 19 digits.
TEST(ClassicSiteOf, GivesBackTheHoursTypedToTheLastBit)
{
    std::vector<std::string> typed = {"1.7397541", "0.7167", "1.2267", "-4.95", "9.825", "12", "-12", "0",
                                      "1.573333333", "-0.0000001", "11.999999999999999999"};
    std::mt19937_64 random(20270102);
    for (int i = 0; i < 200000; ++i) {
        char text[40];
        const int digits = 1 + static_cast<int>(random() % 18);
        const long double value = (static_cast<long double>(random() % 24000000000001ULL) / 1e12L) - 12.0L;
        std::snprintf(text, sizeof text, "%.*Lf", digits, value);
        typed.emplace_back(text);
    }
    for (const std::string& t : typed) {
        const long double hours = std::strtold(t.c_str(), nullptr);
        GeoSite site;
        site.longitude = DegreesOfClassicHours(hours);
        ASSERT_TRUE(SameBytes(ClassicSiteOf(site).longitude, Real48(hours))) << t;
    }
}

// A longitude in degrees gets the hours the batch always gave it.
TEST(ClassicSiteOf, DegreesTimesOneFifteenth)
{
    for (const double degrees : {26.1025, -74.006, 151.21, 23.6, -180.0, 180.0, 0.0}) {
        GeoSite site;
        site.latitude = 44.4268L;
        site.longitude = degrees;
        const ObserverSite classic = ClassicSiteOf(site);
        EXPECT_TRUE(SameBytes(classic.longitude, Real48(static_cast<long double>(degrees) * (1.0L / 15.0L))))
            << degrees;
        EXPECT_TRUE(SameBytes(classic.latitude, Real48(44.4268L)));
    }
}

}  // namespace
}  // namespace pe
