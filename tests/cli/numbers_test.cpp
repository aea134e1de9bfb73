/*
 * Checks how command-line words become numbers: ParseInteger gives a 16-bit integer and ParseReal
 * a Real48. Both report a bad word by throwing RunTimeError, whose code the tests compare.
 */
#include <gtest/gtest.h>

#include "common/run_time_error.hpp"
#include "classic/bookkeeping.hpp"
#include "classic/daily_search.hpp"
#include "cli/batch.hpp"
#include "cli/dialog.hpp"
#include "cli/numbers.hpp"
#include "run/walk.hpp"

namespace pe {
namespace {

// Returns the code of the error thrown, or 0 if the word was accepted. The plain function pointer
// accepts lambdas without captures.
int ErrorOf(void (*f)(const char*), const char* word)
{
    try {
        f(word);
    } catch (const RunTimeError& e) {
        return e.code();
    }
    return 0;
}

TEST(ParseInteger, SignedDecimalWithinSixteenBits)
{
    EXPECT_EQ(ParseInteger("2000"), 2000);
    EXPECT_EQ(ParseInteger("-32768"), -32768);
    EXPECT_EQ(ParseInteger("+32767"), 32767);
    EXPECT_EQ(ParseInteger("007"), 7);
    // Includes the first value past each limit, and a leading blank, which is not skipped.
    for (const char* bad : {"32768", "-32769", "99999999999999999999", "", "-", "1.5", "1e3", "0x10", "12a", " 1"}) {
        EXPECT_EQ(ErrorOf([](const char* w) { ParseInteger(w); }, bad), InvalidNumericFormat) << bad;
    }
}

TEST(ParseReal, DecimalWithFractionAndExponentStoredAsReal48)
{
    // Both sides are rounded to Real48, so equality holds even for decimals with no exact binary
    // form.
    EXPECT_EQ(ParseReal("44.4139"), Real48(44.4139L));
    EXPECT_EQ(ParseReal("1.7397541").value(), Real48(1.7397541L).value());
    EXPECT_EQ(ParseReal("-33.9").value(), Real48(-33.9L).value());
    EXPECT_EQ(ParseReal("5").value(), 5.0);
    EXPECT_EQ(ParseReal(".5").value(), 0.5);
    EXPECT_EQ(ParseReal("2.").value(), 2.0);
    EXPECT_EQ(ParseReal("1.5E2").value(), 150.0);
    EXPECT_EQ(ParseReal("1e-200").value(), 0.0);  // below the format's range
    for (const char* bad : {"", ".", "-", "e5", "1e", "1e+", "0x1p3", "inf", "nan", "1,5", "1.2.3", "--1"}) {
        EXPECT_EQ(ErrorOf([](const char* w) { ParseReal(w); }, bad), InvalidNumericFormat) << bad;
    }
    // These words are well formed but too large, so they get the overflow code and not the format
    // one.
    EXPECT_EQ(ErrorOf([](const char* w) { ParseReal(w); }, "1e39"), FloatingPointOverflow);
    EXPECT_EQ(ErrorOf([](const char* w) { ParseReal(w); }, "-1e5000"), FloatingPointOverflow);
}

}  // namespace
}  // namespace pe
