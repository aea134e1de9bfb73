#include "gazetteer/local_names.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>

#include "gazetteer/gazetteer.hpp"

namespace pe {

namespace {

// The messages of a GNU .mo catalogue: its header (the magic 0x950412de in
// the file's byte order, the revision, the count, the offsets of the tables
// of originals and of translations), each table a length and an offset per
// message. A file that breaks any of it is none.
std::optional<std::vector<std::pair<std::string_view, std::string_view>>> Messages(const std::string& file)
{
    const auto word = [&file](std::size_t at, bool swapped) -> std::optional<std::uint32_t> {
        if (at > file.size() || file.size() - at < 4) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + static_cast<std::size_t>(i)]));
            v |= byte << (8 * (swapped ? 3 - i : i));
        }
        return v;
    };
    const auto magic = word(0, false);
    if (!magic) return std::nullopt;
    const bool swapped = *magic != 0x950412deU;
    if (swapped && *magic != 0xde120495U) return std::nullopt;
    const auto count = word(8, swapped), originals = word(12, swapped), translations = word(16, swapped);
    if (!count || !originals || !translations) return std::nullopt;
    std::vector<std::pair<std::string_view, std::string_view>> out;
    const auto text = [&](std::uint32_t table, std::uint32_t i) -> std::optional<std::string_view> {
        const std::size_t at = static_cast<std::size_t>(table) + 8 * static_cast<std::size_t>(i);
        const auto length = word(at, swapped), offset = word(at + 4, swapped);
        if (!length || !offset || *offset > file.size() || file.size() - *offset < *length) return std::nullopt;
        return std::string_view(file).substr(*offset, *length);
    };
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto id = text(*originals, i), name = text(*translations, i);
        if (!id || !name) return std::nullopt;
        out.emplace_back(*id, *name);
    }
    return out;
}

// A GeoNames id written as a message ("2867714"); 0 for the catalogue's
// header (the empty message) or any other text.
std::uint32_t IdOf(std::string_view text)
{
    if (text.empty() || text.size() > 9) return 0;
    std::uint32_t id = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        id = id * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return id;
}

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string();
}

// Whether needle occurs in hay as a whole run of words.
bool HoldsWords(std::string_view hay, std::string_view needle)
{
    if (needle.empty()) return false;
    for (std::size_t at = hay.find(needle); at != std::string_view::npos; at = hay.find(needle, at + 1)) {
        const std::size_t end = at + needle.size();
        if ((at == 0 || hay[at - 1] == ' ') && (end == hay.size() || hay[end] == ' ')) return true;
    }
    return false;
}

}  // namespace

LocalNames LocalNames::Load(const std::string& localeDirectory)
{
    namespace fs = std::filesystem;
    LocalNames names;
    const fs::path root(localeDirectory);
    const auto catalogue = [&root](const std::string& locale) { return root / locale / "LC_MESSAGES" / "geonames.mo"; };
    // The English names by id first: the names the gazetteer holds.
    const std::string englishFile = ReadWhole(catalogue("en"));
    const auto english = Messages(englishFile);
    if (!english) return names;
    std::vector<std::pair<std::uint32_t, std::string>> byId;
    for (const auto& [id, name] : *english)
        if (const std::uint32_t n = IdOf(id)) byId.emplace_back(n, std::string(name));
    std::sort(byId.begin(), byId.end());
    for (auto& [id, name] : byId) {
        names.englishIds_.push_back(id);
        names.englishNames_.push_back(std::move(name));
    }
    std::vector<std::string> foldedEnglish;
    foldedEnglish.reserve(names.englishNames_.size());
    for (const std::string& name : names.englishNames_) foldedEnglish.push_back(FoldName(name));

    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root, error))
        if (entry.is_directory(error) && entry.path().filename() != "en") names.locales_.push_back(entry.path().filename());
    std::sort(names.locales_.begin(), names.locales_.end());
    // The catalogues side by side on the processors (folding a name costs
    // about a microsecond, some 170,000 of them); each thread its own share
    // of the locales and its own entries, joined in the locales' order.
    const std::size_t threads =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(names.locales_.size(), 1));
    std::vector<std::vector<Entry>> shares(threads);
    const auto load = [&](std::size_t share) {
        for (std::size_t l = share; l < names.locales_.size(); l += threads) {
            const std::string file = ReadWhole(catalogue(names.locales_[l]));
            const auto messages = file.empty() ? std::nullopt : Messages(file);
            if (!messages) continue;
            for (const auto& [idText, name] : *messages) {
                const std::uint32_t id = IdOf(idText);
                const auto at = std::lower_bound(names.englishIds_.begin(), names.englishIds_.end(), id);
                if (id == 0 || at == names.englishIds_.end() || *at != id) continue;
                // Most names are the English one, letter for letter: no need to fold them.
                const auto k = static_cast<std::size_t>(at - names.englishIds_.begin());
                if (name == names.englishNames_[k]) continue;
                std::string folded = FoldName(name);
                if (folded.empty() || folded == foldedEnglish[k]) continue;
                shares[share].push_back({std::move(folded), id, static_cast<std::uint16_t>(l), std::string(name)});
            }
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(load, t);
    load(0);
    for (std::thread& w : workers) w.join();
    for (std::vector<Entry>& share : shares)
        std::move(share.begin(), share.end(), std::back_inserter(names.entries_));
    return names;
}

LocalNames LoadLocalNames(const std::string& localeDirectory) { return LocalNames::Load(localeDirectory); }

LocalName LocalNames::NameOf(const Entry& e) const
{
    const auto at = std::lower_bound(englishIds_.begin(), englishIds_.end(), e.id);
    return {englishNames_[static_cast<std::size_t>(at - englishIds_.begin())], e.name, locales_[e.locale]};
}

std::vector<LocalName> LocalNames::Named(std::string_view folded) const
{
    std::vector<LocalName> out;
    std::vector<std::uint32_t> ids;
    for (const Entry& e : entries_) {
        // The same city's name in another language is the same city.
        if (e.folded != folded || std::find(ids.begin(), ids.end(), e.id) != ids.end()) continue;
        ids.push_back(e.id);
        out.push_back(NameOf(e));
    }
    return out;
}

std::vector<LocalName> LocalNames::Holding(std::string_view folded) const
{
    std::vector<LocalName> out;
    std::vector<std::uint32_t> ids;
    for (const Entry& e : entries_) {
        if (!HoldsWords(e.folded, folded) || std::find(ids.begin(), ids.end(), e.id) != ids.end()) continue;
        ids.push_back(e.id);
        out.push_back(NameOf(e));
    }
    return out;
}

}  // namespace pe
