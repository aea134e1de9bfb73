// The cities' names in other languages: the gettext catalogues of Debian's
// libgeonames-common (LOCALE/LC_MESSAGES/geonames.mo, 190 of them), each
// mapping a city's GeoNames id to its name in that language (the German
// catalogue maps 2867714 to "München"), and the "en" catalogue to its English
// name, the name the gazetteer holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

// A name of a city in a language.
struct LocalName {
    std::string english;  // the city's English name ("Munich")
    std::string name;     // its name in the language ("München")
    std::string locale;   // the catalogue's locale ("de")
};

// The catalogues' names, folded once (FoldName) for every lookup.
class LocalNames {
public:
    LocalNames() = default;

    // LoadLocalNames's work; see there.
    static LocalNames Load(const std::string& localeDirectory);

    // The names that fold to `folded` (a folded name, "munchen"): each with
    // its city's English name, one per city and English name.
    std::vector<LocalName> Named(std::string_view folded) const;

    // The names that hold `folded` as a whole run of words, as FindPlaces
    // searches the English ones; at most one per city.
    std::vector<LocalName> Holding(std::string_view folded) const;

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string folded;
        std::uint32_t id;      // the city's GeoNames id
        std::uint16_t locale;  // index into locales_
        std::string name;
    };
    LocalName NameOf(const Entry& e) const;

    std::vector<Entry> entries_;             // in the order of the locales
    std::vector<std::string> locales_;       // the catalogues' locales
    std::vector<std::uint32_t> englishIds_;  // sorted, beside englishNames_
    std::vector<std::string> englishNames_;
};

// LoadLocalNames
//
// Given:
//   localeDirectory   where the catalogues are, "/usr/share/locale"
// Returned:
//   every catalogue's names that differ, folded, from the city's English
//   name (most are the same: "Berlin" in German); none when there is no
//   "en" catalogue to give the English names
//
// Notes:
//  1. A catalogue that is not a well-formed GNU .mo file (its magic, its
//     tables within the file) is skipped whole; nothing is read past a
//     file's end.
//  2. Some 250,000 names in 10.7 MB: loaded only when a name is not found
//     among the English ones (the time in docs/benchmarks.md).
LocalNames LoadLocalNames(const std::string& localeDirectory);

}  // namespace pe
