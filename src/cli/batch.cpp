// The batch run: the options of the command line instead of the dialog, no
// banner and no summary, exactly N result lines; or, for several bodies and
// phenomena, a named zone or another format, a run of the table pipeline.
#include "cli/batch.hpp"

#include <cstdio>

#include "cli/bad_option.hpp"
#include "cli/checks.hpp"
#include "cli/help.hpp"
#include "cli/options.hpp"
#include "platform/io_error.hpp"
#include "run/request.hpp"

namespace pe {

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
        if (!bad.message.empty()) std::fprintf(stderr, "planet-events: %s\n", bad.message.c_str());
        if (bad.usage) std::fputs(UsageText(), stderr);
        return UsageStatus;
    }
    return RunRequest(request);
}

}  // namespace pe
