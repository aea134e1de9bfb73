/*
 * Turns the text of command-line options into checked values, and refuses anything else with a
 * BadOption whose message starts with the option's name. The number parsers test the shape of the
 * text first, then convert it, then test the range; their OptionRange overloads only put the range
 * into words and pass everything on. The list options are cut up by Items and gathered through
 * AddOnce, so an item given twice counts once. The word lists built here also feed Closest, which
 * adds a suggestion to some of the messages. Nothing is kept between calls but two constant tables
 * made on first use, so the functions can be called in any order.
 */
#include "cli/values.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>
#include <thread>

#include "cli/numbers.hpp"
#include "common/event_names.hpp"
#include "common/run_time_error.hpp"
#include "gazetteer/gazetteer.hpp"

namespace pe {

namespace {

// Appends item unless the list has it already, so the first mention fixes the position. The scan
// is linear, which suits the short lists of bodies and phenomena.
template <typename T>
void AddOnce(std::vector<T>& list, T item)
{
    for (const T& x : list)
        if (x == item) return;
    list.push_back(item);
}

}  // namespace

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for a negative char,
    // which a byte of a UTF-8 letter can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

long ParseWhole(std::string_view option, const std::string& value, long low, long high,
                const char* expected)
{
    const std::string message = std::string(option) + ": " + expected + ", got '" + value + "'";
    // The length counts a sign and leading zeros too, so 0000000000005 is refused whatever the
    // range.
    if (!IsIntegerText(value) || value.size() > 12) throw BadOption{message};
    const long v = std::stol(value);
    if (v < low || v > high) throw BadOption{message};
    return v;
}

std::string WithoutUnit(const std::string& value, std::initializer_list<std::string_view> units)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Blanks go first, so that the unit is compared with the very end of the text. "4205 m "
    // becomes "4205 m", then "4205 " once the unit is cut, then "4205".
    std::string v = value;
    while (!v.empty() && blank(v.back())) v.pop_back();
    while (!v.empty() && blank(v.front())) v.erase(0, 1);
    for (const std::string_view unit : units) {
        // A value no longer than the unit is left alone, so a bare "m" stays as typed and is not
        // turned into an empty text.
        if (v.size() <= unit.size() || Lower(v.substr(v.size() - unit.size())) != Lower(unit)) continue;
        const char before = v[v.size() - unit.size() - 1];
        // A unit after a digit or a blank, not the end of a word ("5km" is no metres).
        if (!std::isdigit(static_cast<unsigned char>(before)) && !blank(before) && before != '.') continue;
        v.erase(v.size() - unit.size());
        while (!v.empty() && blank(v.back())) v.pop_back();
        // At most one unit is cut, the first in the list that fits, so "5 m m" keeps an "m" for
        // the number parser to refuse.
        break;
    }
    return v;
}

std::string Closest(const std::string& word, const std::vector<std::string>& words)
{
    std::string best;
    // The limit is exclusive: a word of up to four letters needs fewer than 2 errors, a longer one
    // fewer than 3.
    std::size_t least = word.size() <= 4 ? 2 : 3;  // at most one error in a short word, two in a longer one
    for (const std::string& w : words) {
        const std::size_t errors = TypingErrors(word, w, 2);
        // Strictly fewer, so on a tie the earlier word stays. The order of the caller's list
        // therefore decides between equally close words.
        if (errors < least) {
            least = errors;
            best = w;
        }
    }
    return best;
}

double ParseDecimalOption(std::string_view option, const std::string& value, double low, double high,
                          const char* range)
{
    const std::string expected = std::string(option) + ": expected " + range + ", got '" + value + "'";
    if (!IsRealText(value) || value.size() > 24) throw BadOption{expected};
    const double v = std::strtod(value.c_str(), nullptr);
    // Written as a negated "inside the range" so that a NaN, which fails every comparison, would
    // be refused as well.
    if (!(v >= low && v <= high)) throw BadOption{expected};
    return v;
}

Real48 ParseRealOption(std::string_view option, const std::string& value, long double low, long double high,
                       const char* range)
{
    const std::string expected = std::string(option) + ": expected " + range + ", got '" + value + "'";
    if (!IsRealText(value)) throw BadOption{expected};
    Real48 parsed;
    try {
        // ParseReal reports a failure as RunTimeError; it is turned into BadOption here so that
        // callers have a single error type to catch for a bad value.
        parsed = ParseReal(value);
    } catch (const RunTimeError&) {
        throw BadOption{expected};
    }
    // The range is tested on the stored Real48, after any rounding, and not on the digits typed.
    const long double v = parsed;
    if (!(v >= low && v <= high)) throw BadOption{expected};
    return parsed;
}

long ParseWhole(std::string_view option, const std::string& value, const OptionRange& range)
{
    const std::string expected = "expected " + RangeText(range);
    // The bounds are cast to long, so this overload is meant for ranges with whole bounds. The
    // text is held in a local because the callee gets only a pointer into it.
    return ParseWhole(option, value, static_cast<long>(range.low), static_cast<long>(range.high), expected.c_str());
}

Real48 ParseRealOption(std::string_view option, const std::string& value, const OptionRange& range)
{
    // The temporary behind c_str() lives until the full expression ends, so the pointer is valid
    // for the whole call.
    return ParseRealOption(option, value, range.low, range.high, RangeText(range).c_str());
}

double ParseDecimalOption(std::string_view option, const std::string& value, const OptionRange& range)
{
    return ParseDecimalOption(option, value, range.low, range.high, RangeText(range).c_str());
}

double ParseDegreesOption(std::string_view option, const std::string& value, const OptionRange& range)
{
    return ParseDegreesOption(option, value, range.low, range.high, RangeText(range).c_str());
}

// Blanks are kept and empty items are passed on: "sun, moon" gives "sun" and " moon", "a,,b" has
// an empty middle item, and an empty value gives one empty item. The callers decide what to
// refuse.
std::vector<std::string> Items(const std::string& value)
{
    std::vector<std::string> items;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = value.find(',', begin);
        items.push_back(Lower(value.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin)));
        if (comma == std::string::npos) return items;
        begin = comma + 1;
    }
}

namespace {

// The words --planet takes besides the numbers 1-7 and all: each body's
// English and Romanian names.
struct BodyWord {
    const char* word;
    Body body;
};
// The words must be in lower case, since they are compared with items that Items has lowered. The
// English names come first, so Closest prefers them on a tie. A name spelled alike in both
// languages needs one row only.
constexpr BodyWord BodyWords[] = {
    {"mercury", Body::Mercury}, {"venus", Body::Venus},     {"mars", Body::Mars},       {"jupiter", Body::Jupiter},
    {"saturn", Body::Saturn},   {"uranus", Body::Uranus},   {"neptune", Body::Neptune}, {"sun", Body::Sun},
    {"moon", Body::Moon},       {"mercur", Body::Mercury},  {"marte", Body::Mars},      {"neptun", Body::Neptune},
    {"soare", Body::Sun},       {"luna", Body::Moon}};

}  // namespace

std::vector<std::string> BodyOptionWords()
{
    std::vector<std::string> words;
    for (const BodyWord& w : BodyWords) words.push_back(w.word);
    words.push_back("all");
    return words;
}

std::vector<std::string> EventOptionWords()
{
    // Listed phenomena are left out because ParseEvents refuses them; a suggestion taken from
    // these words is thus never one it would turn down for that reason.
    std::vector<std::string> words;
    // The year's phenomena are --phenomena's words (ListedOptionWords).
    for (const PhenomenonRow& row : PhenomenonRows)
        if (row.search != SearchKind::Listed) words.emplace_back(row.name);
    words.push_back("all");
    for (const PhenomenonRow& row : PhenomenonRows)
        if (row.search != SearchKind::Listed) words.emplace_back(row.romanian);
    return words;
}

std::vector<std::string> ListedOptionWords()
{
    std::vector<std::string> words{"all"};
    for (const ListedGroup& g : ListedGroups()) words.emplace_back(g.word);
    for (const PhenomenonRow& row : PhenomenonRows)
        if (row.search == SearchKind::Listed) words.emplace_back(row.name);
    return words;
}

// The result keeps the order typed: "3,all" gives 3, 1, 2, 4, 5, 6, 7. An empty item matches no
// word and is refused.
std::vector<Body> ParseBodies(const std::string& value)
{
    std::vector<Body> bodies;
    for (const std::string& v : Items(value)) {
        if (v == "all") {
            // Relies on Body's values 1 to 7 being the planets, so "all" brings in neither the Sun
            // nor the Moon; those have to be named.
            for (int i = 1; i <= 7; ++i) AddOnce(bodies, static_cast<Body>(i));
            continue;
        }
        // The classic numbers of the dialog: 1 Mercury to 7 Neptune.
        if (v.size() == 1 && v[0] >= '1' && v[0] <= '7') {
            AddOnce(bodies, static_cast<Body>(v[0] - '0'));
            continue;
        }
        const auto word = std::find_if(std::begin(BodyWords), std::end(BodyWords),
                                       [&](const BodyWord& w) { return v == w.word; });
        if (word == std::end(BodyWords)) {
            const std::string close = Closest(v, BodyOptionWords());
            throw BadOption{"--planet: expected 1-7, a planet's name, sun, moon or all, got '" + value + "'" +
                            (close.empty() ? "" : " (did you mean " + close + "?)")};
        }
        AddOnce(bodies, word->body);
    }
    return bodies;
}

std::vector<Phenomenon> ParseEvents(const std::string& value)
{
    // The classic numbers of the dialog; the words are the phenomena's table.
    std::vector<Phenomenon> events;
    for (const std::string& v : Items(value)) {
        if (v == "all") {
            // In the order of the day; the twilights apply to the Sun only,
            // and the checks keep those the method offers.
            for (Phenomenon e : InDayOrder())
                if (RowOf(e).inAll) AddOnce(events, e);
            continue;
        }
        if (v == "1" || v == "2" || v == "3") {
            AddOnce(events, *PhenomenonOfClassicLine(static_cast<EventKind>(v[0] - '0')));
            continue;
        }
        const std::optional<Phenomenon> e = PhenomenonOfWord(v);
        // The word is known but belongs to another option, so the message points there instead of
        // calling it unknown.
        if (e && RowOf(*e).search == SearchKind::Listed)
            throw BadOption{"--event " + v + ": one of the year's phenomena, listed by --phenomena " + v};
        if (!e) {
            // "sunrise", "moonset": the body's name before the phenomenon's.
            std::string hint;
            // For "sunrise" the prefix "sun" leaves "rise", and the hint is "--planet sun --event
            // rise"; "moon-set" loses its dash as well. A bare "sun" leaves nothing and gets no
            // hint here.
            for (const char* body : {"sun", "moon"}) {
                const std::string prefix = body;
                std::string rest = v.compare(0, prefix.size(), prefix) == 0 ? v.substr(prefix.size()) : "";
                if (!rest.empty() && (rest[0] == '-' || rest[0] == ' ')) rest.erase(0, 1);
                if (!rest.empty() && PhenomenonOfWord(rest) && RowOf(*PhenomenonOfWord(rest)).search != SearchKind::Listed)
                    hint = "--planet " + prefix + " --event " + rest;
            }
            // Spelling is tried only when no body's name was split off, so the more exact hint
            // wins.
            if (hint.empty()) hint = Closest(v, EventOptionWords());
            throw BadOption{"--event: expected 1-3, a phenomenon's name (rise, set, transit, lower-transit, dawn, "
                            "civil-dusk, full-moon, ...; --help lists them) or all, got '" + value + "'" +
                            (hint.empty() ? "" : " (did you mean " + hint + "?)")};
        }
        AddOnce(events, *e);
    }
    return events;
}

const std::vector<ListedGroup>& ListedGroups()
{
    using P = Phenomenon;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<ListedGroup> groups = {
        {"seasons", {P::MarchEquinox, P::JuneSolstice, P::SeptemberEquinox, P::DecemberSolstice}},
        {"apsides", {P::EarthPerihelion, P::EarthAphelion, P::Perigee, P::Apogee, P::Perihelion, P::Aphelion}},
        {"conjunctions", {P::Conjunction, P::InferiorConjunction, P::SuperiorConjunction}},
        {"oppositions", {P::Opposition}},
        {"elongations", {P::GreatestElongationEast, P::GreatestElongationWest}},
        {"stations", {P::StationRetrograde, P::StationDirect}},
        {"appulses", {P::Appulse}},
        {"eclipses", {P::LunarEclipse, P::SolarEclipse}},
        {"transits", {P::SunTransit}},
    };
    return groups;
}

std::vector<Phenomenon> ParseListed(const std::string& value)
{
    // Recurses once at most, as "all" is not empty.
    if (value.empty()) return ParseListed("all");
    std::vector<Phenomenon> picked;
    const std::vector<std::string> items = Items(value);
    for (const std::string& v : items) {
        if (v == "all") {
            for (const PhenomenonRow& r : PhenomenonRows)
                if (r.search == SearchKind::Listed) AddOnce(picked, r.event);
            continue;
        }
        bool known = false;
        // Groups and single names are both tried for each item, and AddOnce absorbs the overlap:
        // "eclipses,lunar-eclipse" picks two phenomena, not three.
        for (const ListedGroup& g : ListedGroups())
            if (v == g.word) {
                for (Phenomenon e : g.members) AddOnce(picked, e);
                known = true;
            }
        for (const PhenomenonRow& r : PhenomenonRows)
            if (r.search == SearchKind::Listed && r.name == v) {
                AddOnce(picked, r.event);
                known = true;
            }
        if (!known)
            throw BadOption{"--phenomena: expected all, seasons, apsides, conjunctions, oppositions, elongations, "
                            "stations, appulses, eclipses, transits or a phenomenon's name (opposition, "
                            "lunar-eclipse, ...), got '" + v + "'"};
    }
    // Puts the picks in the order of Phenomenon's values, whatever order was typed, unlike
    // ParseEvents, which keeps the typed order.
    std::sort(picked.begin(), picked.end());
    return picked;
}

double ParseDegreesOption(std::string_view option, const std::string& value, double low, double high,
                          const char* range)
{
    // The number passes through Real48, so it has that type's precision before it is widened to a
    // double; ParseDecimalOption reads a double directly.
    return static_cast<double>(static_cast<long double>(ParseRealOption(option, value, low, high, range)));
}

CivilDate ParseStart(const std::string& value) { return ParseDate("--start", value); }

CivilDate ParseDate(std::string_view option, const std::string& value)
{
    const BadOption bad{std::string(option) + ": expected an existing date YYYY-MM-DD, got '" + value + "'"};
    // [-]Y..Y-MM-DD: split at the last two dashes.
    const std::size_t second = value.rfind('-');
    // Searching from the end leaves a leading minus to the year: "-44-03-15" splits into "-44",
    // "03" and "15". A dash at position 0 must not reach second - 1, which would wrap round to the
    // largest size and search the whole text.
    const std::size_t first = second == std::string::npos || second == 0 ? std::string::npos
                                                                          : value.rfind('-', second - 1);
    // With the first dash at position 0, as in "-05-12", there would be no year left.
    if (first == std::string::npos || first == 0) throw bad;
    const std::string year = value.substr(0, first);
    const std::string month = value.substr(first + 1, second - first - 1);
    const std::string day = value.substr(second + 1);
    // One digit is enough, so 2024-5-7 is accepted.
    for (const std::string* part : {&month, &day})
        if (part->empty() || part->size() > 2 || !IsIntegerText(*part) || (*part)[0] == '+' ||
            (*part)[0] == '-')
            throw bad;
    // Six characters are just enough for "-32768", and keep the text short for std::stol.
    if (!IsIntegerText(year) || year[0] == '+' || year.size() > 6) throw bad;
    const long y = std::stol(year);
    // Must come before the cast to Int16 below, which would otherwise change a year such as 40000
    // into another one.
    if (y < SHRT_MIN || y > SHRT_MAX) throw bad;
    const CivilDate date{static_cast<Int16>(std::stoi(day)), static_cast<Int16>(std::stoi(month)),
                         static_cast<Int16>(y)};
    // Catches what has the right shape but is no date, such as 2023-02-30.
    if (!IsCalendarDate(date)) throw bad;
    return date;
}

int DefaultJobs()
{
    const unsigned processors = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when the number is not known, and one job is used then.
    return processors == 0 ? 1 : static_cast<int>(std::min(processors, MaxJobs));
}

OutputFormat ParseFormat(const std::string& value)
{
    // The formats --format takes: the chart alone is --chart's.
    const std::optional<OutputFormat> format = FormatOfName(Lower(value));
    // A format that is known but not open to this option falls through to the same refusal as an
    // unknown word.
    if (format && FormatRowOf(*format).option) return *format;
    // Built once, at the first refusal, from the same option flag as the test above, so the
    // message lists just what is accepted.
    static const std::string expected = FormatNames([](const FormatRow& row) { return row.option; });
    throw BadOption{"--format: expected " + expected + ", got '" + value + "'"};
}

Layout ParseLayout(const std::string& value)
{
    const std::string v = Lower(value);
    if (v == "long") return Layout::Long;
    if (v == "wide") return Layout::Wide;
    throw BadOption{"--layout: expected long or wide, got '" + value + "'"};
}

MethodKind ParseMethod(const std::string& value)
{
    const std::string v = Lower(value);
    if (v == "classic") return MethodKind::Classic;
    if (v == "accurate") return MethodKind::Accurate;
    throw BadOption{"--method: expected classic or accurate, got '" + value + "'"};
}

}  // namespace pe
