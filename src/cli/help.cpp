/*
 * Holds the whole help text as one constant string and hands it out through UsageText.
 */
#include "cli/help.hpp"

namespace pe {

namespace {

// The pieces are adjacent literals that the compiler joins into one string, so each line needs its
// own \n; without it the next line runs on. Names start in the third column and descriptions in
// the twentieth, and continuation lines are indented to match. The ranges and defaults are plain
// text, not derived from the code: the latitude 44.4139, the longitude 1.7397541 and the zone 2
// repeat what DefaultOptions sets, and the zone's -12 to 14 repeats the message of the --zone row,
// so a change there has to be made here too. The longitude is in hours: 1.7397541 times 15 is
// about 26.0963 degrees east.
constexpr const char* Usage =
    "usage: planet-events                      (the interactive program)\n"
    "       planet-events --planet P --event E [options]\n"
    "\n"
    "  --planet P       1-7 or a name: mercur|mercury, venus, marte|mars, jupiter,\n"
    "                   saturn, uranus, neptun|neptune; soare|sun; a comma-separated\n"
    "                   list, or all (Mercury to Neptune); luna|moon (--method accurate)\n"
    "  --event E        1-3 or rasarit|rise, apus|set, meridian|transit; for the Sun\n"
    "                   also zori|dawn, amurg|dusk (its centre 18 degrees below the\n"
    "                   horizon); a comma-separated list, or all\n"
    "  --start DATE     first date, YYYY-MM-DD, years -32768 to 32767 (negative years:\n"
    "                   --start=-0500-03-01), Julian calendar before 1582-10-15;\n"
    "                   default today in the site's zone\n"
    "  --days N         number of dates, one result line or row each (default 365;\n"
    "                   with --chart the rest of the start date's year, see below)\n"
    "  --latitude DEG   degrees, north positive, -90 to 90 (default 44.4139, Bucharest)\n"
    "  --longitude H    hours, east positive, -12 to 12 (default 1.7397541, Bucharest)\n"
    "  --method M       classic (default: the program's own method, good to about a\n"
    "                   minute) or accurate (ERFA's ephemerides, to the second; the\n"
    "                   years 1000 to 3000; the Moon)\n"
    "  --delta-t S      accurate: TT - UT fixed at S seconds for the whole run (default\n"
    "                   the observed values, and a model before and after them)\n"
    "  --zone H         whole hours east of Greenwich, -12 to 14 (default 2)\n"
    "  --tz NAME        a zone of the tz database (Europe/Bucharest, Asia/Kolkata, ...):\n"
    "                   daylight saving and the zone's history; not with --zone\n"
    "  --format F       classic (default: the result file and lines, one planet and one\n"
    "                   phenomenon), table, csv or json (JSON Lines)\n"
    "  --output FILE    table, csv, json: write FILE whole at the end (default standard output)\n"
    "  --chart FILE     also draw the span as an SVG chart (A4 landscape): dates down the\n"
    "                   page, the local clock from noon to noon across, day, twilight and\n"
    "                   night shaded, one curve per planet and phenomenon; written whole at\n"
    "                   the end. Alone it writes no table and no result file; with --format\n"
    "                   table, csv or json the same run writes the table too\n"
    "  --dir DIR        classic: directory of the result file (default the current one)\n"
    "  --jobs N         threads searching the dates (default the number of\n"
    "                   processors); the output is the same for every N\n"
    "  --quiet          classic: no result lines on the console\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "\n"
    "The result file is raspl.dat (rising), appl.dat (setting) or tmpl.dat (transit);\n"
    "times are local legal time (UT + the zone's offset at the event).\n"
    "CSV columns: date,body,event,local_time,utc_offset,ut,state. local_time is\n"
    "HH:MM:SS, the UT second plus the offset; the classic method is good to about a\n"
    "minute for Mercury to Saturn and the Sun and a few minutes for Uranus and Neptune,\n"
    "the accurate method to a fraction of a second (docs/accuracy.md). state is\n"
    "event, up (above the horizon circle all day), down (below it all day) or none.\n"
    "A chart without --days spans the year of its start: without --start the whole\n"
    "current year, 1 January to 31 December; with --start from that date to 31 December.\n";

}  // namespace

// The pointer refers to a string literal, which lives as long as the program: a caller may keep
// it, and must neither free it nor write through it. Every call returns the same text, with its
// final line break included, so a caller need not add one.
const char* UsageText() { return Usage; }

}  // namespace pe
