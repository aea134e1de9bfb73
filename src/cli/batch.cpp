// The batch run: the options of the command line instead of the dialog, no
// banner and no summary, exactly N result lines; or, for several bodies and
// phenomena, a named zone or another format, a run of the table pipeline.
#include "cli/batch.hpp"

#include <cstdio>
#include <optional>
#include <string>

#include "cli/bad_option.hpp"
#include "cli/checks.hpp"
#include "cli/find_place.hpp"
#include "cli/help.hpp"
#include "cli/options.hpp"
#include "platform/io_error.hpp"
#include "run/request.hpp"

namespace pe {

namespace {

// A message as it may go to a terminal: the control bytes of a typed value
// (an escape sequence, a bell, a carriage return) shown as \xNN, a C1
// control as \uNNNN.
std::string EscapedForTerminal(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const bool c1 = b == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9f;
        if (b >= 0x20 && b != 0x7f && !c1) {
            out += text[i];
            continue;
        }
        char hex[8];
        if (c1) std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(text[++i]));
        else std::snprintf(hex, sizeof hex, "\\x%02x", b);
        out += hex;
    }
    return out;
}

// Text to standard output, whole: 0, the silent end of a pipe nobody reads,
// or the write error.
int Printed(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    return StandardOutputReaderGone() ? BrokenPipeStatus : IoWriteFailed;
}

}  // namespace

int RunBatch(const std::vector<std::string>& args)
{
    Request request;
    // Loaded at most once, and only by a run that names a place or gives a
    // site in degrees without a zone.
    std::optional<Gazetteer> places;
    const GazetteerSource gazetteer = [&places]() -> const Gazetteer& {
        if (!places) places = LoadGeoNamesGazetteer();
        return *places;
    };
    try {
        ParsedOptions options = ParseOptions(args);
        if (options.help) return Printed(UsageText());
        if (options.version) return Printed(std::string("planet-events ") + PE_VERSION + "\n");
        if (options.findPlace) {
            const PlaceListing listing = ListPlaces(gazetteer(), *options.findPlace);
            if (!listing.message.empty()) std::fprintf(stderr, "planet-events: %s\n", EscapedForTerminal(listing.message).c_str());
            const int status = Printed(listing.text);
            return status != 0 ? status : listing.status;
        }
        request = CheckOptions(std::move(options), gazetteer);
    } catch (const BadOption& bad) {
        // The one line that says what is wrong, and where to read more; never the whole help.
        if (!bad.message.empty()) std::fprintf(stderr, "planet-events: %s\n", EscapedForTerminal(bad.message).c_str());
        if (bad.usage) std::fputs("try 'planet-events --help'\n", stderr);
        return UsageStatus;
    }
    for (const std::string& note : request.notes)
        std::fprintf(stderr, "planet-events: %s\n", EscapedForTerminal(note).c_str());
    return RunRequest(request);
}

}  // namespace pe
