/*
 * Builds the text of --help: the fixed head, the entry of each row of OptionTable, a blank line
 * and the fixed tail. The parts that could drift from the program are computed: an option's bounds
 * come from its range, and the paragraph on the two methods from asking them what they support.
 * OptionHelp lays out one row by itself, so it can also be used without the whole text.
 */
#include "cli/help.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/options.hpp"
#include "common/event_names.hpp"
#include "output/row_writer.hpp"
#include "run/method_choice.hpp"

namespace pe {

namespace {

// The lines before the options and after them.
constexpr const char* Head =
    "usage: planet-events                      (the interactive program)\n"
    "       planet-events --planet P --event E [options]\n"
    "       planet-events serve [--bind ADDR] [--port N]  (the web page; serve --help)\n"
    "\n";

// UsageText looks for the {methods} mark without checking that it is there; without it, replace
// would throw std::out_of_range. No newline follows the mark, so the text put in its place has to
// end its own last line.
constexpr const char* Tail =
    "The result file is raspl.dat (rising), appl.dat (setting) or tmpl.dat (transit);\n"
    "times are local legal time (UT + the zone's offset at the event).\n"
    "CSV columns: date,body,event,local_time,utc_offset,ut,state. local_time is\n"
    "HH:MM:SS, the UT second plus the offset; the classic method is good to about a\n"
    "minute for Mercury to Saturn and the Sun and a few minutes for Uranus and Neptune,\n"
    "the accurate method to a fraction of a second (docs/accuracy.md). state is\n"
    "event, up (above the horizon circle all day), down (below it all day) or none.\n"
    "Runs with the Moon have two more columns, illuminated (its lit fraction at the\n"
    "event, 0.000 to 1.000; empty for other bodies) and waxing (yes or no); JSON has\n"
    "them as keys (null for other bodies), the table a lit column (45%+ waxing,\n"
    "- waning).\n"
    "{methods}"
    "A chart without --days spans the year of its start: without --start the whole\n"
    "current year, 1 January to 31 December; with --start from that date to 31 December.\n"
    "Exit status: 0 done, 2 a bad option or combination, 1 --find-place found\n"
    "nothing, 141 standard output closed early (| head); others are run-time errors.\n"
    "Place data: GeoNames (geonames.org), CC-BY 4.0.\n";


// The width of the lines after the options.
constexpr std::size_t TailWidth = 80;

// "a, b and c"
std::string Listed(const std::vector<std::string>& words)
{
    // The first word is tested before the last, so a single word gets no " and "; two give "a and
    // b", and an empty list gives "".
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    return text;
}

// What the classic method offers and what it leaves to the accurate one,
// asked of the methods (Supports): the phenomena of the dates' table and
// the bodies.
std::string MethodsText()
{
    // Only Supports is asked of these two, so a default site is enough.
    const auto classic = MakeSearchMethod(MethodKind::Classic, GeoSite{});
    const auto accurate = MakeSearchMethod(MethodKind::Accurate, GeoSite{});
    const auto has = [](const SearchMethod& m, Phenomenon e) {
        return std::any_of(AllBodies.begin(), AllBodies.end(), [&](Body b) { return m.Supports(b, e); });
    };
    std::vector<std::string> offered, others;
    // One body is enough for a phenomenon to count as offered. It goes to the others only when the
    // classic method has it for no body, and one that neither method has is not mentioned.
    for (Phenomenon e : InDayOrder()) {
        if (RowOf(e).search == SearchKind::Listed) continue;  // the year's, by --phenomena
        if (has(*classic, e)) offered.emplace_back(PhenomenonName(e));
        else if (has(*accurate, e)) others.emplace_back(PhenomenonName(e));
    }
    for (Body b : AllBodies) {
        std::string title(BodyName(b));
        // Works only for a name that begins with a lowercase ASCII letter: 's' becomes 'S'.
        title[0] = static_cast<char>(title[0] - 'a' + 'A');
        const bool any = std::any_of(PhenomenonRows.begin(), PhenomenonRows.end(),
                                     [&](const PhenomenonRow& r) { return classic->Supports(b, r.event); });
        if (!any) others.push_back("the " + title);
    }
    // These are listed by hand, unlike the phenomena and bodies above, so a change in what the
    // classic method refuses has to be made here too.
    for (const char* option : {"--horizon", "--elevation", "--pressure", "--temperature", "--tonight"})
        others.emplace_back(option);
    return WrapText("The classic method offers " + Listed(offered) +
                        " (dawn and dusk the Sun's, 18 degrees down): it keeps the horizon circles of its own "
                        "rules, so that its results stay those of the interactive program; " +
                        Listed(others) + " are the accurate method's.",
                    TailWidth);
}

// The column of the options' texts.
constexpr std::size_t TextColumn = 19;

// The help of a row: {range}, {low} and {high} replaced by its range's bounds.
std::string HelpOf(const OptionRow& row)
{
    std::string text = row.help;
    if (row.range == nullptr) return text;
    const std::string bounds = RangeBounds(*row.range);
    // Relies on bounds of the form "low to high": "1 to 7" gives "1" and "7", the 4 being the
    // length of " to ".
    const std::string low = bounds.substr(0, bounds.find(" to ")), high = bounds.substr(bounds.find(" to ") + 4);
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{range}", bounds}, {"{low}", low},
                                      {"{high}", high}})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    return text;
}

}  // namespace

std::string OptionHelp(const OptionRow& row)
{
    std::string line = std::string("  --") + row.name + (*row.metavar ? std::string(" ") + row.metavar : "");
    // A lead of 8 characters, such as "  --help", gets 11 blanks to reach column 19. One of 19 or
    // more gets a single blank, so its text starts further right while the lines below it keep to
    // the column.
    line.append(line.size() < TextColumn ? TextColumn - line.size() : 1, ' ');
    const std::string help = HelpOf(row);
    std::string text;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = help.find('\n', begin);
        // begin is 0 only for the first line, which carries the option's name. On the last line
        // end is npos, and substr cuts the oversized count at the end of the text.
        text += (begin == 0 ? line : std::string(TextColumn, ' ')) + help.substr(begin, end - begin) + "\n";
        if (end == std::string::npos) return text;
        begin = end + 1;
    }
}

std::string UsageText()
{
    std::string text = Head;
    for (const OptionRow& row : OptionTable()) text += OptionHelp(row);
    std::string tail = Tail;
    const std::string mark = "{methods}";
    tail.replace(tail.find(mark), mark.size(), MethodsText());
    return text + "\n" + tail;
}

}  // namespace pe
