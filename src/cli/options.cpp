#include "cli/options.hpp"

#include "cli/bad_option.hpp"
#include "cli/values.hpp"

namespace pe {

namespace {

// The one option whose value is optional.
constexpr std::string_view TonightOption = "tonight";
// --phenomena [LIST]: the list is optional too.
constexpr std::string_view PhenomenaOption = "phenomena";

// " (did you mean --planet?)" for a name a typing error or two from an
// option's, or one that begins an option's; "" when none is close.
std::string CloseOption(const std::string& name)
{
    const OptionRow* closest = nullptr;
    std::size_t least = 3;  // at most two errors
    for (const OptionRow& row : OptionTable()) {
        const std::string option = row.name;
        // The beginning of a name first ("--lati" is --latitude cut short), then the typing errors.
        const std::size_t errors =
            option.compare(0, name.size(), name) == 0 ? 0 : TypingErrors(name, option, 2);
        if (errors < least) {
            least = errors;
            closest = &row;
        }
    }
    return closest ? std::string(" (did you mean --") + closest->name + "?)" : std::string();
}

}  // namespace

ParsedOptions DefaultOptions()
{
    ParsedOptions o;
    // Bucharest, as the classic dialog's defaults give it (1.7397541 h east).
    o.request.site.latitude = 44.4139L;
    o.request.site.longitude = DegreesOfClassicHours(1.7397541L);
    o.request.site.timeZone = 2;
    o.request.jobs = DefaultJobs();
    return o;
}

ParsedOptions ParseOptions(const std::vector<std::string>& args)
{
    ParsedOptions o = DefaultOptions();

    // Names are taken whole: an abbreviation would make --lat the classic
    // --latitude today and an error once another option begins the same.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            if (i + 1 < args.size()) throw BadOption{"unexpected argument '" + args[i + 1] + "'"};
            break;
        }
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            if (arg.size() > 1 && arg[0] == '-')
                throw BadOption{"unknown option '" + arg + "' (the options are long ones: --planet, --event, ...)"};
            throw BadOption{"unexpected argument '" + arg + "'"};
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRow* row = FindOption(name);
        if (!row) throw BadOption{"unknown option '--" + name + "'" + CloseOption(name)};
        std::string value;
        if (name == TonightOption) {
            // --tonight [DATE]: its date is optional, --tonight=DATE or the next argument.
            const bool next = equals == std::string::npos && i + 1 < args.size() && !args[i + 1].empty() &&
                              args[i + 1][0] != '-';
            if (equals != std::string::npos || next) {
                o.request.start = ParseDate("--tonight", equals != std::string::npos ? arg.substr(equals + 1) : args[++i]);
                o.startGiven = true;
            }
            row->apply(o, value);
            continue;
        }
        if (name == PhenomenaOption) {
            // --phenomena [LIST]: --phenomena=LIST or the next argument when it is no option.
            const bool next = equals == std::string::npos && i + 1 < args.size() && !args[i + 1].empty() &&
                              args[i + 1][0] != '-';
            if (equals != std::string::npos) value = arg.substr(equals + 1);
            else if (next) value = args[++i];
            row->apply(o, value);
            continue;
        }
        if (equals != std::string::npos) {
            if (!row->takesValue) throw BadOption{"--" + name + ": takes no value"};
            value = arg.substr(equals + 1);
        } else if (row->takesValue) {
            if (i + 1 == args.size()) throw BadOption{"--" + name + ": missing its value"};
            value = args[++i];
        }
        row->apply(o, value);
    }
    return o;
}

}  // namespace pe
