#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "gazetteer/gazetteer.hpp"
#include "support/temp_dir.hpp"

namespace pe {
namespace {

namespace fs = std::filesystem;

// A GNU .mo catalogue of these messages (id, name), little-endian, as
// msgfmt writes it: the header, the two tables, then the strings.
std::string Catalogue(const std::vector<std::pair<std::string, std::string>>& messages)
{
    std::string out;
    const auto word = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const auto n = static_cast<std::uint32_t>(messages.size());
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t at = translations + 8 * n;
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ids, names;
    for (const auto& [id, name] : messages) {
        ids.emplace_back(static_cast<std::uint32_t>(id.size()), at + static_cast<std::uint32_t>(strings.size()));
        strings += id + '\0';
    }
    for (const auto& [id, name] : messages) {
        names.emplace_back(static_cast<std::uint32_t>(name.size()), at + static_cast<std::uint32_t>(strings.size()));
        strings += name + '\0';
    }
    for (const auto& [length, offset] : ids) word(length), word(offset);
    for (const auto& [length, offset] : names) word(length), word(offset);
    return out + strings;
}

void Write(const fs::path& root, const std::string& locale, const std::string& bytes)
{
    fs::create_directories(root / locale / "LC_MESSAGES");
    std::ofstream(root / locale / "LC_MESSAGES" / "geonames.mo", std::ios::binary) << bytes;
}

// The catalogues' names by their folded form, each with its city's English
// name; a name the same as the English one is no entry, and a catalogue cut
// short is skipped whole, never read past its end.
TEST(LocalNames, TheCataloguesNamesFoldedWithTheirEnglishNames)
{
    const test::TempDir dir("locales");
    Write(dir.path(), "en", Catalogue({{"", "header"}, {"2867714", "Munich"}, {"683506", "Bucharest"},
                                       {"2950159", "Berlin"}}));
    Write(dir.path(), "de", Catalogue({{"2867714", "München"}, {"2950159", "Berlin"}, {"683506", "Bukarest"}}));
    Write(dir.path(), "ro", Catalogue({{"683506", "București"}, {"2867714", "München"}, {"999", "Nowhere"}}));
    const std::string cut = Catalogue({{"2950159", "Berlín"}});
    Write(dir.path(), "es", cut.substr(0, cut.size() - 5));
    Write(dir.path(), "xx", "not a catalogue");

    const LocalNames names = LoadLocalNames(dir.path().string());
    EXPECT_EQ(names.size(), 4u);  // München twice, Bukarest, București
    const std::vector<LocalName> munich = names.Named("munchen");
    ASSERT_EQ(munich.size(), 1u);  // one city, whatever the languages
    EXPECT_EQ(munich[0].english, "Munich");
    EXPECT_EQ(munich[0].name, "München");
    const std::vector<LocalName> bucharest = names.Named("bucuresti");
    ASSERT_EQ(bucharest.size(), 1u);
    EXPECT_EQ(bucharest[0].english, "Bucharest");
    EXPECT_EQ(bucharest[0].locale, "ro");
    EXPECT_TRUE(names.Named("berlin").empty());  // the English name itself
    EXPECT_TRUE(names.Named("nowhere").empty());  // an id with no English name
    EXPECT_EQ(names.Holding("bucu").size(), 0u);
    EXPECT_EQ(names.Holding("bukarest").size(), 1u);
    EXPECT_EQ(LoadLocalNames((dir.path() / "none").string()).size(), 0u);
}

// The system's catalogues: the names people type for their own cities, with
// and without their letters' marks, and in their own alphabet.
TEST(LocalNames, TheCitiesByTheirOwnNames)
{
    const Gazetteer g = LoadGeoNamesGazetteer();
    const struct {
        const char *typed, *english, *country;
    } cases[] = {{"București", "Bucharest", "RO"}, {"Bucuresti", "Bucharest", "RO"}, {"München", "Munich", "DE"},
                 {"Köln", "Cologne", "DE"},        {"Wien", "Vienna", "AT"},        {"Praha", "Prague", "CZ"},
                 {"Москва", "Moscow", "RU"},       {"München, Germany", "Munich", "DE"}};
    for (const auto& c : cases) {
        const PlaceLookup found = LookUpPlace(g, c.typed);
        ASSERT_TRUE(found.place) << c.typed;
        EXPECT_EQ(found.place->name, c.english) << c.typed;
        EXPECT_EQ(found.place->countryCode, c.country) << c.typed;
        EXPECT_FALSE(found.localName.empty()) << c.typed;
    }
    // An English name is found without them, and says no other name.
    EXPECT_EQ(LookUpPlace(g, "Munich").localName, "");
    const std::vector<Place> cologne = FindPlaces(g, "Köln");
    ASSERT_FALSE(cologne.empty());
    EXPECT_EQ(cologne.front().name, "Cologne");
}

}  // namespace
}  // namespace pe
