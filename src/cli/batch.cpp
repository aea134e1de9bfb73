// The batch run: the options of the command line instead of the dialog, no
// banner and no summary, exactly N result lines; or, for several bodies and
// phenomena, a named zone or another format, a run of the table pipeline.
#include "cli/batch.hpp"

#include <cstdio>
#include <string>

#include "cli/bad_option.hpp"
#include "cli/checks.hpp"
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

}  // namespace

int RunBatch(const std::vector<std::string>& args)
{
    Request request;
    try {
        ParsedOptions options = ParseOptions(args);
        if (options.help) {
            std::fputs(UsageText(), stdout);
            return std::fflush(stdout) == 0 ? 0 : IoWriteFailed;
        }
        if (options.version) {
            std::printf("planet-events %s\n", PE_VERSION);
            return std::fflush(stdout) == 0 ? 0 : IoWriteFailed;
        }
        request = CheckOptions(std::move(options));
    } catch (const BadOption& bad) {
        if (!bad.message.empty()) std::fprintf(stderr, "planet-events: %s\n", EscapedForTerminal(bad.message).c_str());
        if (bad.usage) std::fputs(UsageText(), stderr);
        return UsageStatus;
    }
    return RunRequest(request);
}

}  // namespace pe
