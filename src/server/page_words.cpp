/*
 * Rewrites the text of a refused query or a note into the wording of the web form, through two
 * constant tables and string scans that keep no state between calls. PageMessage cuts the field
 * the message opens with off its front, passes the rest through InPageWords, puts the field's
 * label back in front and adds the value typed where it is missing. PlainNumbers runs last there,
 * so that it can leave quoted values as typed. DaysRefusal does not reword a message but judges
 * the typed count itself and builds its refusal from the same labels and number grouping.
 */
#include "server/page_words.hpp"

#include <algorithm>
#include <cctype>

namespace pe {

namespace {

struct FieldRow {
    const char* parameter;
    const char* label;  // as the form's label names the field
};

// Looked up by exact name, without the dashes. Two names may share a label, as lat and latitude
// do, and a name with no row is shown to the reader as it stands.
constexpr FieldRow Fields[] = {
    {"place", "Place"},
    {"lat", "Latitude"},
    {"lon", "Longitude"},
    {"latitude", "Latitude"},
    {"longitude", "Longitude"},
    {"tz", "Time zone"},
    {"zone", "Fixed zone"},
    {"start", "First date"},
    {"days", "Number of dates"},
    {"end", "Last date"},
    {"planet", "Bodies"},
    {"event", "Events"},
    {"method", "Method"},
    {"elevation", "Height above the sea"},
    {"horizon", "Horizon"},
    {"pressure", "Air pressure"},
    {"temperature", "Air temperature"},
    {"min-altitude", "Lowest altitude"},
    {"sun-altitude", "The Sun's altitude"},
};

// Phrases of the command line said as the page says them, before any option
// is made its field's label. The first that fits at a place is taken.
struct Phrase {
    std::string_view command, page;
};
// The scan goes from left to right, so a phrase that starts earlier in the text wins: " (--planet
// sun)" is dropped whole from its space on, before "--planet sun" inside it could match. No
// command may be empty, or the scan would stop advancing.
constexpr Phrase Phrases[] = {
    {" (--find-place TEXT searches the names)", "; type its first letters and choose among the names offered"},
    {" (--find-place lists them)", ""},
    {"; --help lists them", ""},
    {" (--help lists them)", ""},
    {"give --method classic", "choose the classic method"},
    {" (--planet sun)", ""},
    {" (--planet moon)", ""},
    {"--method accurate", "the accurate method"},
    {"--method classic", "the classic method"},
    {"--planet sun", "the Sun"},
    {"--planet moon", "the Moon"},
};

bool IsOptionLetter(char c) { return std::islower(static_cast<unsigned char>(c)) || c == '-'; }

// "--lat" at the text's position: the option's name, or empty.
std::string OptionAt(const std::string& text, std::size_t at)
{
    if (text.compare(at, 2, "--") != 0) return {};
    // Dashes at the end are given back to the text, so "--lat--" names lat, and a bare "--" gives
    // an empty name and is copied as ordinary text.
    std::size_t end = at + 2;
    while (end < text.size() && IsOptionLetter(text[end])) ++end;
    while (end > at + 2 && text[end - 1] == '-') --end;
    return text.substr(at + 2, end - at - 2);
}

// The text with the phrases and the options in the page's words.
std::string InPageWords(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto phrase = std::find_if(std::begin(Phrases), std::end(Phrases),
                                         [&](const Phrase& p) { return text.compare(i, p.command.size(), p.command) == 0; });
        if (phrase != std::end(Phrases)) {
            out += phrase->page;
            i += phrase->command.size();
            continue;
        }
        const std::string option = OptionAt(text, i);
        if (!option.empty()) {
            out += FieldLabel(option);
            i += 2 + option.size();
            continue;
        }
        out += text[i++];
    }
    return out;
}

std::string LastOf(const QueryParams& params, const std::string& name)
{
    // The empty range is tested first because std::prev would then step to another parameter's
    // entry, or before the first one.
    const auto range = params.equal_range(name);
    return range.first == range.second ? "" : std::prev(range.second)->second;
}

}  // namespace

std::string FieldLabel(std::string_view parameter)
{
    const auto row = std::find_if(std::begin(Fields), std::end(Fields),
                                  [&](const FieldRow& r) { return parameter == r.parameter; });
    return row != std::end(Fields) ? row->label : std::string(parameter);
}

std::string PlainNumbers(const std::string& text)
{
    const auto letter = [&](std::size_t at) { return at < text.size() && std::isalnum(static_cast<unsigned char>(text[at])); };
    std::string out;
    bool quoted = false;  // within 'what was typed', which stays as typed
    for (std::size_t i = 0; i < text.size();) {
        // An apostrophe opens a quotation only when no letter or digit stands before it, and
        // closes one only when none follows. The one in "The Sun's altitude" therefore does
        // neither.
        if (text[i] == '\'' && (quoted ? !letter(i + 1) : i == 0 || !letter(i - 1))) quoted = !quoted;
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end == i) {
            out += text[i++];
            continue;
        }
        const std::size_t digits = end - i;
        // A run after a point or a letter is part of something else (44.4268, UT+2).
        const bool part = quoted || (i > 0 && (text[i - 1] == '.' || std::isalpha(static_cast<unsigned char>(text[i - 1]))));
        for (std::size_t k = 0; k < digits; ++k) {
            // A comma goes before each digit that has a multiple of three digits left, itself
            // included: in 23936779 (8 digits) at k = 2 and k = 5, giving 23,936,779.
            if (!part && digits >= 5 && k > 0 && (digits - k) % 3 == 0) out += ',';
            out += text[i + k];
        }
        i = end;
    }
    return out;
}

std::string PageMessage(const BadParameter& bad, const QueryParams& params)
{
    std::string message = bad.message;
    std::string lead;
    // "--event civil-dusk: ..." and "--lat: ...": the field first, and the
    // item the message is about beside it.
    const std::string option = OptionAt(message, 0);
    if (!option.empty()) {
        std::size_t after = 2 + option.size();
        if (message.compare(after, 2, ": ") == 0) {
            lead = FieldLabel(option);
            message.erase(0, after + 2);
        } else if (message.compare(after, 1, " ") == 0) {
            // For "--event civil-dusk: ..." the item is civil-dusk and the lead "Events
            // (civil-dusk)". If the words up to the colon hold a space they are a sentence, not an
            // item, and the message stays whole.
            const std::size_t colon = message.find(": ", after);
            const std::string item = colon == std::string::npos ? "" : message.substr(after + 1, colon - after - 1);
            if (!item.empty() && item.find(' ') == std::string::npos) {
                lead = FieldLabel(option) + " (" + item + ")";
                message.erase(0, colon + 2);
            }
        }
    } else if (message.compare(0, bad.parameter.size() + 2, bad.parameter + ": ") == 0) {
        lead = FieldLabel(bad.parameter);  // the service's own refusals: "days: at most ..."
        message.erase(0, bad.parameter.size() + 2);
    }
    // Done before the label and the typed value are added, so neither is scanned for options.
    std::string text = InPageWords(message);
    // "Horizon, Height above the sea, ...: need ..." names its fields already.
    if (lead.empty() && text.substr(0, text.find(": ")).find(FieldLabel(bad.parameter)) == std::string::npos)
        lead = FieldLabel(bad.parameter);
    if (!lead.empty()) text = lead + ": " + text;
    // A refusal of the value itself says what was typed.
    const std::string typed = LastOf(params, bad.parameter);
    // Bodies and events are lists sent one item per check box, so the last value alone would
    // misstate what was chosen.
    if (!typed.empty() && bad.parameter != "planet" && bad.parameter != "event" &&
        text.find("expected") != std::string::npos && text.find("'" + typed + "'") == std::string::npos)
        text += ", got '" + typed + "'";
    return PlainNumbers(text);
}

std::string PageWords(const std::string& text) { return PlainNumbers(InPageWords(text)); }

std::string DaysRefusal(const std::string& typed)
{
    const std::string range = "; 1 to " + PlainNumbers(std::to_string(MaxQueryCells));
    const std::string head = FieldLabel("days") + ": '" + typed + "'";
    // An empty text, a sign, a space or a decimal point all count as not whole.
    const bool whole = !typed.empty() && std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!whole) return head + " is not a whole number" + range;
    // Leading zeros are skipped: "007" gives 2, while "000" finds no other digit and gives its own
    // length, which means zero dates.
    const std::size_t first = std::min(typed.find_first_not_of('0'), typed.size());
    if (first == typed.size()) return head + " is fewer than one date" + range;
    // The length is tested first, so std::stol sees at most nine digits, which fit any long.
    if (typed.size() - first > 9 || std::stol(typed.substr(first)) > MaxQueryCells)
        return head + " is more dates than the page shows at once" + range;
    return {};
}

}  // namespace pe
