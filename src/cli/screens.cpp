/*
 * Builds the fixed Romanian text that the interactive run prints line by line, the banner before
 * the first key and the summary after the walk, with one helper for the blanks around it.
 */
#include <string>

#include "cli/dialog.hpp"

namespace pe {

namespace {

std::string Padded(std::size_t leading, std::string_view text, std::size_t trailing = 0)
{
    std::string line(leading, ' ');
    line += text;
    line.append(trailing, ' ');
    return line;
}

}  // namespace

std::vector<std::string> BannerLines()
{
    // The first two lines come out equally wide, 73 characters: 6 + 66 + 1 and 34 + 12 + 27.
    return {
        Padded(6, "ACEST PROGRAM CALCULEAZA RASARITUL,APUSUL SAU TRECEREA LA MERIDIAN", 1),
        Padded(34, "A PLANETELOR", 27),
        "",
        Padded(33, "planet-events"),
        "",
        "",
        Padded(35, "Apasati :"),
        Padded(26, "<Enter> pentru continuare"),
        Padded(30, "<Esc> pentru iesire"),
    };
}

std::vector<std::string> SummaryLines()
{
    return {
        "",
        "REZULTATELE IN TIMP LEGAL LOCAL IN FISIERE :",
        Padded(8, "\"raspl.dat\" - rasarit", 9),
        Padded(2, "\"tmpl.dat\" - trecere la meridian", 9),
        Padded(10, "\"appl.dat\" - apus", 9),
    };
}

}  // namespace pe
