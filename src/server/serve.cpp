// The server's command line: its options, the places loaded once, and the
// engine started on the routes.
#include "server/serve.hpp"

#include <signal.h>

#include <atomic>
#include <cstdio>

#include "cli/bad_option.hpp"
#include "cli/values.hpp"
#include "gazetteer/gazetteer.hpp"
#include "server/http_engine.hpp"
#include "server/routes.hpp"

namespace pe {

namespace {

// The bytes of one generation of the server's shared sky: some five years
// of every body's nodes, or weeks of places sampled for many sites. At most
// a few generations live at once (the current one and those still read by
// requests begun before it).
constexpr std::size_t ServerSkyBytes = std::size_t{16} << 20;

struct ServeOptions {
    std::string bind = "127.0.0.1";
    int port = 8080;
    int threads = 0;  // 0: the processors
    double timeLimit = 10;  // seconds
    bool help = false;
};

constexpr const char* ServeUsage =
    "usage: planet-events serve [--bind ADDR] [--port N] [--threads N] [--time-limit S]\n"
    "\n"
    "  --bind ADDR      the address to listen on (default 127.0.0.1, this machine\n"
    "                   only; 0.0.0.0 for every network)\n"
    "  --port N         the port, 1-65535 (default 8080); 0 for any free one\n"
    "  --threads N      requests served at once (default the number of processors)\n"
    "  --time-limit S   seconds one request may take, above 0, at most 3600 (default 10)\n"
    "  --help           this text\n"
    "\n"
    "Open http://ADDR:PORT/ for the page. GET /api/events takes the batch options\n"
    "as parameters (planet, event, start, days, end, place, lat, lon, latitude,\n"
    "longitude, zone, tz, method, width, layout, horizon, elevation, pressure,\n"
    "temperature, delta-t, precision) and format=json (default), csv, table, jsonl,\n"
    "almanac, svg or ics. GET /api/tonight is --tonight: start (the evening's\n"
    "date), the site and zone, method, horizon, elevation, pressure, temperature,\n"
    "delta-t, min-altitude, sun-altitude, and format=json (default), table or svg\n"
    "(the night's chart). GET /api/phenomena is --phenomena: phenomena (the\n"
    "list), year or start with days or end, the site and zone, planet, method,\n"
    "max-separation, and format=json (default), table, csv or ics.\n"
    "GET /api/places?q=TEXT lists the places of that name. Ctrl-C or SIGTERM stops\n"
    "the server: the requests already read are answered within 5 s.\n";

ServeOptions ParseServeOptions(const std::vector<std::string>& args)
{
    ServeOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        const std::size_t equals = name.find('=');
        if (equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "--help") {
            o.help = true;
            continue;
        }
        if (name != "--bind" && name != "--port" && name != "--threads" && name != "--time-limit")
            throw BadOption{"serve: unknown option '" + args[i] + "'"};
        if (equals == std::string::npos) {
            if (i + 1 == args.size()) throw BadOption{"serve: " + name + ": missing value"};
            value = args[++i];
        }
        if (name == "--bind") {
            if (value.empty()) throw BadOption{"--bind: expected an address"};
            o.bind = value;
        } else if (name == "--port") {
            o.port = static_cast<int>(ParseWhole("--port", value, 0, 65535, "expected a port, 0 to 65535"));
        } else if (name == "--threads") {
            o.threads = static_cast<int>(ParseWhole("--threads", value, 1, MaxJobs, "expected a number of threads, 1 to 1024"));
        } else {
            constexpr const char* range = "seconds, above 0 and at most 3600";
            o.timeLimit = static_cast<double>(static_cast<long double>(ParseRealOption("--time-limit", value, 0, 3600, range)));
            if (!(o.timeLimit > 0)) throw BadOption{std::string("--time-limit: expected ") + range + ", got '" + value + "'"};
        }
    }
    return o;
}

}  // namespace

int RunServe(const std::vector<std::string>& args)
{
    ServeOptions options;
    try {
        options = ParseServeOptions(args);
    } catch (const BadOption& bad) {
        std::fprintf(stderr, "planet-events: %s\n%s", bad.message.c_str(), ServeUsage);
        return UsageStatus;
    }
    if (options.help) {
        std::fputs(ServeUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const int threads = options.threads > 0 ? options.threads : DefaultJobs();
    signal(SIGPIPE, SIG_IGN);  // a client gone is the write's error, not the end of the server

    // The places, loaded once for every request (tens of milliseconds).
    const Gazetteer places = LoadGeoNamesGazetteer();
    const GazetteerSource gazetteer = [&places]() -> const Gazetteer& { return places; };
    const double timeLimit = options.timeLimit;
    // The sky of every request's accurate method, computed once: its
    // geocentric nodes and sampled places, a generation of ServerSkyBytes
    // at a time (a fresh one once it is full; the old one freed with the
    // last request reading it).
    const auto sky = MakeSharedSky(ServerSkyBytes, true);
    const HttpHandler handler = [&](const HttpRequest& request, const std::atomic<bool>& abandon) {
        return Answer(request, timeLimit, gazetteer, abandon, sky);
    };
    EngineLimits limits;
    limits.workers = threads;
    const bool ipv6 = options.bind.find(':') != std::string::npos;
    const int status = ServeHttp(options.bind, options.port, limits, handler, [&](int port) {
        std::fprintf(stderr, "planet-events: serving http://%s%s%s:%d/ on %d threads (Ctrl-C stops)\n",
                     ipv6 ? "[" : "", options.bind.c_str(), ipv6 ? "]" : "", port, threads);
    });
    if (status == 0) std::fprintf(stderr, "planet-events: stopped\n");
    return status;
}

}  // namespace pe
