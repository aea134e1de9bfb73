/*
 * Pins down how places are found by name and by position: folding of names, counting of typing
 * errors, lookup with qualifiers and suggestions, word search, and the nearest place on the globe.
 * Most tests are tables of cases run through one parameterised body. The searches work on a small
 * gazetteer that Fixture builds anew for each test, and its populations decide many of the
 * expected orders, so a changed row can change answers far from it. The last test loads the
 * system's GeoNames data instead and needs it installed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gazetteer/gazetteer.hpp"

namespace pe {
namespace {

struct Folding {
    const char* text;
    const char* folded;
};

class FoldingNames : public ::testing::TestWithParam<Folding> {};

// The folded form is what makes spellings comparable, so the expected text is exact, blanks
// included.
TEST_P(FoldingNames, SetsCaseAccentsAndPunctuationAside)
{
    EXPECT_EQ(FoldName(GetParam().text), GetParam().folded) << GetParam().text;
}

// Punctuation folds in two ways: a hyphen parts words, so Cluj-Napoca becomes two, while an
// apostrophe, straight or curly, vanishes and "Ra's" stays one word. Runs of blanks shrink to one
// and those at the ends go. Some letters become two, as ß gives ss and æ gives ae. The two
// spellings of Bucharest differ in the mark under the s, a cedilla or a comma, and must fold
// alike.
INSTANTIATE_TEST_SUITE_P(
    Names, FoldingNames,
    ::testing::Values(Folding{"São Paulo", "sao paulo"}, Folding{"  ZÜRICH ", "zurich"},
                      Folding{"Cluj-Napoca", "cluj napoca"}, Folding{"cluj  napoca", "cluj napoca"},
                      Folding{"Ra’s al Khaymah", "ras al khaymah"}, Folding{"Ra's al-Khaymah", "ras al khaymah"},
                      Folding{"Łódź", "lodz"}, Folding{"Tromsø", "tromso"}, Folding{"Straße", "strasse"},
                      Folding{"İzmir", "izmir"}, Folding{"Bucureşti", "bucuresti"}, Folding{"București", "bucuresti"},
                      Folding{"St. Louis", "st louis"}, Folding{"Ærøskøbing", "aeroskobing"},
                      // Invalid UTF-8 is replaced, never read past.
                      Folding{"Bad\xff\xfe", "bad"}, Folding{"", ""}, Folding{" - ", ""}));

// errors is the expected result, which is limit + 1 when the real count lies beyond limit.
struct Typing {
    const char* a;
    const char* b;
    std::size_t limit, errors;
};

class CountingTypingErrors : public ::testing::TestWithParam<Typing> {};

TEST_P(CountingTypingErrors, CountsEachInsertionDeletionSubstitutionAndSwapOnce)
{
    const Typing& c = GetParam();
    EXPECT_EQ(TypingErrors(c.a, c.b, c.limit), c.errors) << c.a << " " << c.b;
    // Asked both ways round, because an insertion seen from one side is a deletion from the other
    // and the count must not depend on the order.
    EXPECT_EQ(TypingErrors(c.b, c.a, c.limit), c.errors) << c.b << " " << c.a;
}

// "bucharset" needs one swap of s and e. "ca" to "abc" could be done in 2 by swapping to "ac" and
// putting b between, but that edits a swapped pair again, so 3 is expected. "kitten" and "sitting"
// give 3 twice with different meanings: the true count under limit 3, and 2 + 1 under limit 2.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CountingTypingErrors,
    ::testing::Values(Typing{"bucharest", "bucharest", 3, 0}, Typing{"bucharset", "bucharest", 3, 1},
                      Typing{"nwe york", "new york", 3, 1}, Typing{"pars", "paris", 3, 1},
                      Typing{"kitten", "sitting", 3, 3}, Typing{"", "abc", 3, 3},
                      // A swap is one error only between neighbours never edited again.
                      Typing{"ca", "abc", 5, 3},
                      // Beyond the limit: the limit plus one, also when the lengths alone show it.
                      Typing{"kitten", "sitting", 2, 3}, Typing{"a", "abcdef", 2, 3},
                      Typing{"abcdef", "ghijkl", 1, 2}));

// A few places, enough for every rule of matching.
Gazetteer Fixture()
{
    // The last number of a row is the population. Names repeat on purpose: three places called
    // Paris, two Portland, two London, and York inside two longer names. The first row must stay
    // the French Paris, as the antipode test takes it by index.
    return Gazetteer({
        {"Paris", "Île-de-France Region", "France", "FR", "Europe/Paris", 48.85341, 2.34880, 2138551},
        {"Paris", "Texas", "United States of America", "US", "America/Chicago", 33.66094, -95.55551, 24782},
        {"Paris", "Tennessee", "United States of America", "US", "America/Chicago", 36.302, -88.3267, 10156},
        {"Portland", "Oregon", "United States of America", "US", "America/Los_Angeles", 45.52345, -122.67621, 652503},
        {"Portland", "State of Maine", "United States of America", "US", "America/New_York", 43.65737, -70.2589, 66881},
        {"York", "England", "United Kingdom", "GB", "Europe/London", 53.95763, -1.08271, 153717},
        {"New York", "New York", "United States of America", "US", "America/New_York", 40.71427, -74.00597, 8804190},
        {"West New York", "New Jersey", "United States of America", "US", "America/New_York", 40.78788, -74.01431, 53366},
        {"Cluj-Napoca", "Cluj", "Romania", "RO", "Europe/Bucharest", 46.76667, 23.6, 316748},
        {"Bucharest", "Bucureşti", "Romania", "RO", "Europe/Bucharest", 44.43225, 26.10626, 1877155},
        {"São Paulo", "São Paulo", "Brazil", "BR", "America/Sao_Paulo", -23.5475, -46.63611, 10021295},
        {"London", "England", "United Kingdom", "GB", "Europe/London", 51.50853, -0.12574, 8961989},
        {"London", "Ontario", "Canada", "CA", "America/Toronto", 42.98339, -81.23304, 346765},
        {"Suva", "Central", "Fiji", "FJ", "Pacific/Fiji", -18.14161, 178.44149, 77366},
    });
}

// The state tells places of one name apart. others counts the further matches and isn't compared
// when state is null.
struct Lookup {
    const char* text;
    const char* state;  // of the place taken; null: none taken
    int others;
};

class LookingUpPlaces : public ::testing::TestWithParam<Lookup> {};

// The most populous of the places with that name and those qualifiers.
TEST_P(LookingUpPlaces, TakesTheMostPopulousMatchAndCountsTheOthers)
{
    const Gazetteer g = Fixture();
    const Lookup& c = GetParam();
    const PlaceLookup found = LookUpPlace(g, c.text);
    if (!c.state) {
        // The message is built just when the check fails, that is when a place was found, so it
        // can dereference found.place.
        EXPECT_FALSE(found.place) << c.text << ": took " << found.place->name << ", " << found.place->state;
        return;
    }
    // Has to stop the test on failure, since the next line dereferences the place.
    ASSERT_TRUE(found.place) << c.text;
    EXPECT_EQ(found.place->state, c.state) << c.text;
    EXPECT_EQ(found.others, c.others) << c.text;
    // Suggestions belong to a failed lookup; a match must come without them.
    EXPECT_TRUE(found.suggestions.empty()) << c.text;
}

// "Paris" fits three places and takes the largest, leaving 2 others; "Paris,US" leaves Texas with
// 24782 and Tennessee with 10156, so Texas is taken with 1 other. USA and UK must work although
// the rows hold neither. A qualifier may be a whole word of a longer state name, as Maine or Ile,
// or a country code, as Fr, but not a piece of a word, as Franc. York must not take the larger New
// York.
INSTANTIATE_TEST_SUITE_P(
    Names, LookingUpPlaces,
    ::testing::Values(Lookup{"Paris", "Île-de-France Region", 2}, Lookup{"paris", "Île-de-France Region", 2},
                      Lookup{"Paris,US", "Texas", 1}, Lookup{"Paris, USA", "Texas", 1},
                      Lookup{"Paris, United States", "Texas", 1}, Lookup{"Paris, Tennessee", "Tennessee", 0},
                      Lookup{"Paris, Tennessee, US", "Tennessee", 0}, Lookup{"Paris, France", "Île-de-France Region", 0},
                      Lookup{"Portland, Maine", "State of Maine", 0}, Lookup{"Portland", "Oregon", 1},
                      Lookup{"London, UK", "England", 0}, Lookup{"London,ca", "Ontario", 0},
                      Lookup{"CLUJ NAPOCA", "Cluj", 0}, Lookup{"Cluj-Napoca,RO", "Cluj", 0},
                      Lookup{"sao paulo", "São Paulo", 0}, Lookup{"New York", "New York", 0},
                      // Whole names only, and every qualifier must hold.
                      Lookup{"York", "England", 0}, Lookup{"New", nullptr, 0}, Lookup{"Paris, Texas, France", nullptr, 0},
                      Lookup{"Paris, Ile", "Île-de-France Region", 0}, Lookup{"Paris, Fr", "Île-de-France Region", 0},
                      Lookup{"Paris, Franc", nullptr, 0}, Lookup{"", nullptr, 0}, Lookup{",FR", nullptr, 0}));

// Keeps the order of the places, so comparing the lists also tests the ranking. The state is left
// out, which makes the two American Paris rows look alike.
std::vector<std::string> Named(const std::vector<Place>& places)
{
    std::vector<std::string> names;
    for (const Place& p : places) names.push_back(p.name + "/" + p.countryCode);
    return names;
}

struct Suggesting {
    const char* text;
    std::vector<std::string> suggestions;
};

class SuggestingPlaces : public ::testing::TestWithParam<Suggesting> {};

TEST_P(SuggestingPlaces, OffersCloseNamesWhenNoneMatches)
{
    const Gazetteer g = Fixture();
    const PlaceLookup found = LookUpPlace(g, GetParam().text);
    EXPECT_FALSE(found.place) << GetParam().text;
    // The whole list is compared: an extra suggestion or another order fails as well.
    EXPECT_EQ(Named(found.suggestions), GetParam().suggestions) << GetParam().text;
}

// A name is offered once for a country: "Portlamd" is as close to both Portlands but expects one
// entry, and "Pars" two for three places. Among equal names the French Paris comes first by
// population, until the qualifier Texas puts the American one ahead.
INSTANTIATE_TEST_SUITE_P(
    Mistyped, SuggestingPlaces,
    ::testing::Values(
        // A swap, a missing letter, a wrong one, a name short of its last word.
        Suggesting{"Bucharset", {"Bucharest/RO"}}, Suggesting{"Pars", {"Paris/FR", "Paris/US"}},
        Suggesting{"Portlamd", {"Portland/US"}}, Suggesting{"Cluj", {"Cluj-Napoca/RO"}},
        Suggesting{"Nwe York", {"New York/US"}},
        // The qualifier ranks among equally close names; the name is right but not there: where it is.
        Suggesting{"Pariss, Texas", {"Paris/US", "Paris/FR"}}, Suggesting{"Paris, Germany", {"Paris/FR", "Paris/US"}},
        Suggesting{"London, France", {"London/GB", "London/CA"}},
        // Too far from anything, or nothing to compare.
        Suggesting{"Xqzzyv", {}}, Suggesting{"Lyon", {}}, Suggesting{"", {}}));

TEST(FindingPlaces, ListsWholeWordMatchesExactNamesFirstThenByPopulation)
{
    const Gazetteer g = Fixture();
    // York comes first as the exact name although New York has far more people; the other two
    // follow by population. Unlike LookUpPlace, this search also finds a word inside a longer
    // name.
    EXPECT_EQ(Named(FindPlaces(g, "york")), (std::vector<std::string>{"York/GB", "New York/US", "West New York/US"}));
    // The name part fits New York and West New York, and the qualifier leaves the one in New
    // Jersey.
    EXPECT_EQ(Named(FindPlaces(g, "new york, new jersey")), std::vector<std::string>{"West New York/US"});
    // Both places are listed, Texas and Tennessee; here equal names in a country are not merged as
    // they are among suggestions.
    EXPECT_EQ(Named(FindPlaces(g, "paris, us")), (std::vector<std::string>{"Paris/US", "Paris/US"}));
    EXPECT_TRUE(FindPlaces(g, "yor").empty());
    EXPECT_TRUE(FindPlaces(g, "").empty());
}

struct Nearest {
    double latitude, longitude;
    const char* name;
    double kilometres, tolerance;
};

class NearestPlaces : public ::testing::TestWithParam<Nearest> {};

TEST_P(NearestPlaces, TakesTheLeastGreatCircleDistance)
{
    const Gazetteer g = Fixture();
    const Nearest& c = GetParam();
    const auto near = NearestPlace(g, c.latitude, c.longitude);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->place.name, c.name) << c.latitude << " " << c.longitude;
    EXPECT_NEAR(near->kilometres, c.kilometres, c.tolerance) << c.latitude << " " << c.longitude;
}

// 111.19493 km is one degree of arc on a sphere of radius 6371 km. Suva lies 181 - 178.44149 =
// 2.55851 degrees of longitude away across the 180th meridian, shortened by the cosine of its
// latitude, 0.95030, to about 270 km. The tolerance of 0.5 covers the difference between that arc
// of a parallel and the great circle. At the pole longitude has no effect and York wins as the
// northernmost row, at some 4008 km.
INSTANTIATE_TEST_SUITE_P(
    Points, NearestPlaces,
    ::testing::Values(
        // On a place; a metre off it (0.001 km in latitude is 1/111.195 of a degree).
        Nearest{48.85341, 2.34880, "Paris", 0, 1e-9},
        Nearest{48.85341 + 0.001 / 111.19493, 2.34880, "Paris", 0.001, 1e-6},
        // Across the meridian of 180 degrees and near a pole the arc, not the difference of coordinates.
        Nearest{-18.14161, -179.0, "Suva", 2.55851 * 111.19493 * 0.95030, 0.5},
        // The north pole: a quarter circle less York's latitude.
        Nearest{90, 0, "York", (90 - 53.95763) * 111.19493, 0.01}));

TEST(NearestPlaces, HalfTheCircumferenceAtTheAntipodeAndNoneInAnEmptyGazetteer)
{
    // With a single place the answer can't be another, nearer one, so distances up to the greatest
    // possible can be tested.
    const Gazetteer one({Fixture().Places()[0]});
    // The antipode has the latitude negated and the longitude moved by 180 degrees. Half the
    // circumference is pi times 6371 km, or 20015.0868 km.
    const auto far = NearestPlace(one, -48.85341, 2.34880 - 180);
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->kilometres, 20015.0868, 1e-3);
    const auto near = NearestPlace(one, -48.85341 + 1e-4, 2.34880 - 180);  // 11 m off the antipode
    ASSERT_TRUE(near);
    // 0.0001 degree is 0.0111195 km. The tolerance is about a hundredth of that, so the distance
    // must still resolve 11 m at the far side of the globe, where rounding to the full half circle
    // would fail.
    EXPECT_NEAR(near->kilometres, 20015.0868 - 0.0111195, 1e-4);
    // With no places there is no nearest one, and the result must be empty rather than some
    // default place.
    EXPECT_FALSE(NearestPlace(Gazetteer({}), 0, 0));
}

// The system's GeoNames cities: English names, their zones, and the nearest place of a site.
TEST(GeoNamesGazetteer, HoldsTheCitiesWithEnglishNamesAndZones)
{
    const Gazetteer g = LoadGeoNamesGazetteer();
    // A floor and not an exact count, as the number of cities depends on the installed data.
    EXPECT_GT(g.Places().size(), 20000u);
    // The texts vary in case, accents and qualifiers while name holds the spelling expected from
    // the data, so "zürich" must lead to Zurich. The coordinates are given to two decimals, hence
    // the tolerance of 0.01 degree.
    const struct {
        const char* text;
        const char* name;
        const char* zone;
        double latitude, longitude;
    } cases[] = {{"Bucharest", "Bucharest", "Europe/Bucharest", 44.43, 26.11},
                 {"cluj-napoca,ro", "Cluj-Napoca", "Europe/Bucharest", 46.77, 23.60},
                 {"New York", "New York", "America/New_York", 40.71, -74.01},
                 {"zürich", "Zurich", "Europe/Zurich", 47.37, 8.55},
                 {"Sydney", "Sydney", "Australia/Sydney", -33.87, 151.21},
                 {"Paris, France", "Paris", "Europe/Paris", 48.85, 2.35}};
    for (const auto& c : cases) {
        const PlaceLookup found = LookUpPlace(g, c.text);
        ASSERT_TRUE(found.place) << c.text;
        EXPECT_EQ(found.place->name, c.name) << c.text;
        EXPECT_EQ(found.place->zone, c.zone) << c.text;
        EXPECT_NEAR(found.place->latitude, c.latitude, 0.01) << c.text;
        EXPECT_NEAR(found.place->longitude, c.longitude, 0.01) << c.text;
    }
    const PlaceLookup mistyped = LookUpPlace(g, "Bucharset");
    // Must hold before the first suggestion is read. Just that one is compared, as a large
    // gazetteer may offer other close names after it.
    ASSERT_FALSE(mistyped.suggestions.empty());
    EXPECT_EQ(mistyped.suggestions[0].name, "Bucharest");
    // A site given by coordinates alone gets its time zone from the nearest city, so the zone is
    // compared along with the name.
    const auto oslo = NearestPlace(g, 59.91, 10.75);
    ASSERT_TRUE(oslo);
    EXPECT_EQ(oslo->place.name, "Oslo");
    EXPECT_EQ(oslo->place.zone, "Europe/Oslo");
}

}  // namespace
}  // namespace pe
