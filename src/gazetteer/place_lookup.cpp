// Places looked up by the name a person types: exact names with country and
// state, the matches of a search, and close names for a mistyped one.
#include <algorithm>
#include <map>
#include <utility>

#include "gazetteer/gazetteer.hpp"

namespace pe {

std::size_t TypingErrors(const std::string& a, const std::string& b, std::size_t limit)
{
    const std::size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    // Three rows of the table of distances between prefixes.
    std::vector<std::size_t> before(m + 1), last(m + 1), row(m + 1);
    for (std::size_t j = 0; j <= m; ++j) last[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = i;
        std::size_t least = row[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
            least = std::min(least, row[j]);
        }
        if (least > limit) return limit + 1;
        std::swap(before, last);
        std::swap(last, row);
    }
    return std::min(last[m], limit + 1);
}

Gazetteer::Gazetteer(std::vector<Place> places, std::string localeDirectory)
    : places_(std::move(places)), local_(std::make_shared<Lazy>())
{
    local_->directory = std::move(localeDirectory);
    // Countries and states repeat over thousands of places: each folded once.
    std::map<std::string, std::string> seen;
    const auto fold = [&seen](const std::string& text) -> const std::string& {
        auto it = seen.find(text);
        if (it == seen.end()) it = seen.emplace(text, FoldName(text)).first;
        return it->second;
    };
    folded_.reserve(places_.size());
    for (const Place& p : places_)
        folded_.push_back({FoldName(p.name), fold(p.state), fold(p.country), fold(p.countryCode)});
}

const LocalNames& Gazetteer::Local() const
{
    Lazy& lazy = *local_;
    std::call_once(lazy.once, [&lazy] {
        if (!lazy.directory.empty()) lazy.names = LoadLocalNames(lazy.directory);
    });
    return lazy.names;
}

namespace {

constexpr std::size_t MaxSuggestions = 3;

// A name and its qualifiers, folded.
struct Query {
    std::string name;
    std::vector<std::string> qualifiers;
};

// The common short forms of countries whose codes differ from them.
constexpr std::pair<const char*, const char*> CountryAliases[] = {{"usa", "us"}, {"uk", "gb"}};

Query ParseQuery(std::string_view text)
{
    Query q;
    std::size_t begin = 0;
    for (bool first = true;; first = false) {
        const std::size_t comma = text.find(',', begin);
        const std::string part = FoldName(text.substr(begin, comma == std::string_view::npos ? comma : comma - begin));
        if (first) {
            q.name = part;
        } else if (!part.empty()) {
            std::string qualifier = part;
            for (const auto& [alias, code] : CountryAliases)
                if (qualifier == alias) qualifier = code;
            q.qualifiers.push_back(qualifier);
        }
        if (comma == std::string_view::npos) return q;
        begin = comma + 1;
    }
}

// Whether needle occurs in hay as a whole run of words.
bool HoldsWords(const std::string& hay, const std::string& needle)
{
    if (needle.empty()) return false;
    for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) {
        const std::size_t end = at + needle.size();
        if ((at == 0 || hay[at - 1] == ' ') && (end == hay.size() || hay[end] == ' ')) return true;
    }
    return false;
}

bool QualifiersMatch(const Gazetteer::Folded& f, const std::vector<std::string>& qualifiers)
{
    for (const std::string& q : qualifiers)
        if (q != f.countryCode && !HoldsWords(f.country, q) && !HoldsWords(f.state, q)) return false;
    return true;
}

// How many typing errors a name of this length may carry and still be
// suggested: one in a short name, more in a long one.
std::size_t ErrorsAllowed(std::size_t length)
{
    return length <= 4 ? 1 : length <= 10 ? 2 : 3;
}

bool MorePopulous(const Place& a, const Place& b) { return a.population > b.population; }

// Up to MaxSuggestions of the ranked candidates, one per name and country.
std::vector<Place> Distinct(const Gazetteer& g, const std::vector<std::size_t>& ranked)
{
    std::vector<Place> out;
    std::vector<std::pair<std::string, std::string>> taken;
    for (std::size_t i : ranked) {
        const Gazetteer::Folded& f = g.FoldedOf(i);
        std::pair<std::string, std::string> key{f.name, f.countryCode};
        if (std::find(taken.begin(), taken.end(), key) != taken.end()) continue;
        taken.push_back(std::move(key));
        out.push_back(g.Places()[i]);
        if (out.size() == MaxSuggestions) break;
    }
    return out;
}

std::vector<Place> Suggestions(const Gazetteer& g, const Query& q)
{
    const std::vector<Place>& places = g.Places();
    if (q.name.empty()) return {};
    // The name exists, only not where the qualifiers say: those places.
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (g.FoldedOf(i).name == q.name) named.push_back(i);
    if (!named.empty()) {
        std::stable_sort(named.begin(), named.end(),
                         [&](std::size_t a, std::size_t b) { return MorePopulous(places[a], places[b]); });
        return Distinct(g, named);
    }
    struct Candidate {
        std::size_t index, errors;
        bool elsewhere;  // not where the qualifiers say
    };
    const std::size_t limit = ErrorsAllowed(q.name.size());
    const std::string wordsAfter = q.name + ' ';
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Gazetteer::Folded& f = g.FoldedOf(i);
        // A name given short of its last words ("cluj" for "cluj napoca") is one error.
        std::size_t errors = f.name.compare(0, wordsAfter.size(), wordsAfter) == 0
                                 ? 1
                                 : TypingErrors(q.name, f.name, limit);
        if (errors <= limit) candidates.push_back({i, errors, !QualifiersMatch(f, q.qualifiers)});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        if (a.errors != b.errors) return a.errors < b.errors;
        if (a.elsewhere != b.elsewhere) return !a.elsewhere;
        return MorePopulous(places[a.index], places[b.index]);
    });
    // Names much further than the closest are noise beside it.
    std::vector<std::size_t> ranked;
    for (const Candidate& c : candidates)
        if (c.errors <= candidates.front().errors + 1) ranked.push_back(c.index);
    return Distinct(g, ranked);
}

}  // namespace

PlaceLookup LookUpPlace(const Gazetteer& gazetteer, std::string_view text)
{
    const Query q = ParseQuery(text);
    const std::vector<Place>& places = gazetteer.Places();
    PlaceLookup found;
    int matches = 0;
    std::size_t best = 0;
    if (!q.name.empty())
        for (std::size_t i = 0; i < places.size(); ++i) {
            const Gazetteer::Folded& f = gazetteer.FoldedOf(i);
            if (f.name != q.name || !QualifiersMatch(f, q.qualifiers)) continue;
            if (matches == 0 || MorePopulous(places[i], places[best])) best = i;
            ++matches;
        }
    // Not an English name: a name in another language, the city its English
    // name's most populous place where the qualifiers say.
    if (matches == 0 && !q.name.empty())
        for (const LocalName& local : gazetteer.Local().Named(q.name)) {
            const std::string english = FoldName(local.english);
            for (std::size_t i = 0; i < places.size(); ++i) {
                const Gazetteer::Folded& f = gazetteer.FoldedOf(i);
                if (f.name != english || !QualifiersMatch(f, q.qualifiers)) continue;
                if (matches == 0 || MorePopulous(places[i], places[best])) {
                    best = i;
                    found.localName = local.name;
                    found.locale = local.locale;
                }
                ++matches;
            }
        }
    if (matches == 0) {
        found.suggestions = Suggestions(gazetteer, q);
        return found;
    }
    found.place = places[best];
    found.others = matches - 1;
    return found;
}

std::vector<Place> FindPlaces(const Gazetteer& gazetteer, std::string_view text)
{
    const Query q = ParseQuery(text);
    const std::vector<Place>& places = gazetteer.Places();
    std::vector<std::size_t> hits;
    if (!q.name.empty())
        for (std::size_t i = 0; i < places.size(); ++i) {
            const Gazetteer::Folded& f = gazetteer.FoldedOf(i);
            if (HoldsWords(f.name, q.name) && QualifiersMatch(f, q.qualifiers)) hits.push_back(i);
        }
    // None by its English name: by its names in other languages.
    if (hits.empty() && !q.name.empty())
        for (const LocalName& local : gazetteer.Local().Holding(q.name)) {
            const std::string english = FoldName(local.english);
            for (std::size_t i = 0; i < places.size(); ++i) {
                const Gazetteer::Folded& f = gazetteer.FoldedOf(i);
                if (f.name == english && QualifiersMatch(f, q.qualifiers) &&
                    std::find(hits.begin(), hits.end(), i) == hits.end())
                    hits.push_back(i);
            }
        }
    std::stable_sort(hits.begin(), hits.end(), [&](std::size_t a, std::size_t b) {
        const bool exactA = gazetteer.FoldedOf(a).name == q.name, exactB = gazetteer.FoldedOf(b).name == q.name;
        if (exactA != exactB) return exactA;
        return MorePopulous(places[a], places[b]);
    });
    std::vector<Place> out;
    out.reserve(hits.size());
    for (std::size_t i : hits) out.push_back(places[i]);
    return out;
}

}  // namespace pe
