// The server: cpp-httplib's (Debian libcpp-httplib-dev) listener and pool,
// the routes of the page and the service, the log and the stop.
#include "server/serve.hpp"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/socket.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "cli/bad_option.hpp"
#include "cli/values.hpp"
#include "gazetteer/gazetteer.hpp"
#include "server/page.hpp"
#include "server/query_request.hpp"
#include "server/replies.hpp"

namespace pe {

namespace {

using Clock = std::chrono::steady_clock;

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
    "temperature, delta-t) and format=json (default), csv, table, almanac, svg or\n"
    "ics. GET /api/tonight is --tonight: start (the evening's date), the site and\n"
    "zone, method, horizon, elevation, pressure, temperature, delta-t,\n"
    "min-altitude, sun-altitude, and format=json (default), table or svg (the\n"
    "night's chart).\n"
    "GET /api/places?q=TEXT lists the places of that name. Ctrl-C or SIGTERM stops\n"
    "the server after the requests in flight.\n";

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

// The start of the request a worker thread is serving, for its log line:
// the library hands the logger no time, and a request stays on one thread.
thread_local Clock::time_point requestStart;

void LogLine(const httplib::Request& req, const httplib::Response& res)
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - requestStart).count();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    char line[512];
    // The path is the client's text: cut and without control characters.
    std::string path = req.path.substr(0, 200);
    for (char& c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    const int n = std::snprintf(line, sizeof line, "%s %s %s %d %.1f ms\n", stamp, req.method.c_str(), path.c_str(),
                                res.status, ms);
    // One write per line, so that lines of threads never mix.
    if (n > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(std::min<int>(n, sizeof line - 1)));
}

void Send(httplib::Response& res, const Reply& reply)
{
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
    if (!reply.fileName.empty())
        res.set_header("Content-Disposition", "attachment; filename=\"" + reply.fileName + "\"");
}

QueryParams ParamsOf(const httplib::Request& req) { return QueryParams(req.params.begin(), req.params.end()); }

std::function<bool()> LimitOf(double seconds)
{
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    return [deadline] {
        if (Clock::now() > deadline) throw TimeLimitReached{};
        return true;
    };
}

std::string TooLong(double seconds)
{
    char text[120];
    std::snprintf(text, sizeof text, "the request took longer than the server's limit of %g s", seconds);
    return std::string(text) + ": ask for fewer dates, bodies or events";
}

// The library's pool, counting the connections accepted and not yet taken
// by a worker: at a stop, the library closes those unanswered, so the stop
// waits until the workers have taken them all.
class CountingPool : public httplib::TaskQueue {
public:
    CountingPool(std::size_t threads, std::atomic<long>& waiting) : pool_(threads), waiting_(waiting) {}
    void enqueue(std::function<void()> job) override
    {
        ++waiting_;
        pool_.enqueue([this, job = std::move(job)] {
            --waiting_;
            job();
        });
    }
    void shutdown() override { pool_.shutdown(); }

private:
    httplib::ThreadPool pool_;
    std::atomic<long>& waiting_;
};

void Routes(httplib::Server& server, double timeLimit, const GazetteerSource& gazetteer)
{
    server.Get("/", [timeLimit, gazetteer](const httplib::Request& req, httplib::Response& res) {
        try {
            res.set_content(PageHtml(ParamsOf(req), gazetteer, LimitOf(timeLimit)), "text/html; charset=utf-8");
        } catch (const TimeLimitReached&) {
            res.status = 503;
            res.set_content("<!DOCTYPE html><html lang=\"en\"><title>planet-events</title><p>" + TooLong(timeLimit) +
                                "</p></html>\n",
                            "text/html; charset=utf-8");
        }
        // Nothing from elsewhere: the page's style and script are its own.
        res.set_header("Content-Security-Policy",
                       "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src 'self' data:; "
                       "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'");
    });
    server.Get("/api/places", [gazetteer](const httplib::Request& req, httplib::Response& res) {
        for (const auto& [name, value] : req.params)
            if (name != "q") return Send(res, ErrorReply(400, "unknown parameter '" + name + "'", name));
        Send(res, PlacesReply(gazetteer(), req.get_param_value("q")));
    });
    server.Get("/api/events", [timeLimit, gazetteer](const httplib::Request& req, httplib::Response& res) {
        try {
            Send(res, EventsReply(EventsQueryOf(ParamsOf(req), gazetteer), LimitOf(timeLimit)));
        } catch (const BadParameter& bad) {
            Send(res, ErrorReply(400, bad.message, bad.parameter));
        } catch (const TimeLimitReached&) {
            Send(res, ErrorReply(503, TooLong(timeLimit)));
        }
    });
    server.Get("/api/tonight", [gazetteer](const httplib::Request& req, httplib::Response& res) {
        try {
            Send(res, TonightReply(TonightQueryOf(ParamsOf(req), gazetteer)));
        } catch (const BadParameter& bad) {
            Send(res, ErrorReply(400, bad.message, bad.parameter));
        }
    });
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

    // SIGINT and SIGTERM are taken by one thread that stops the server; every
    // other thread (the pool's too, started after this) has them blocked.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    signal(SIGPIPE, SIG_IGN);  // a client gone is the write's error, not the end of the server

    httplib::Server server;
    std::atomic<long> waiting{0};
    server.new_task_queue = [threads, &waiting] { return new CountingPool(static_cast<std::size_t>(threads), waiting); };
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    server.set_keep_alive_timeout(2);
    // The address may be taken again at once after a stop, but not while
    // another server holds it (the library's default would share the port).
    int listening = -1;
    server.set_socket_options([&listening](int sock) {
        listening = sock;
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    });
    server.set_payload_max_length(64 * 1024);  // GET and HEAD only: no body is wanted
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        requestStart = Clock::now();
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Cache-Control", "no-store");
        if (req.method == "GET" || req.method == "HEAD") return httplib::Server::HandlerResponse::Unhandled;
        res.set_header("Allow", "GET, HEAD");
        Send(res, ErrorReply(405, "method " + req.method + " not allowed: GET or HEAD only"));
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (res.status == 404) Send(res, ErrorReply(404, "no such page: " + req.path));
    });
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            what = x.what();
        } catch (...) {
        }
        Send(res, ErrorReply(500, "internal error: " + what));
    });
    server.set_logger(LogLine);
    // The places, loaded once for every request (tens of milliseconds).
    const Gazetteer places = LoadGeoNamesGazetteer();
    const GazetteerSource gazetteer = [&places]() -> const Gazetteer& { return places; };
    Routes(server, options.timeLimit, gazetteer);

    const int port = options.port == 0 ? server.bind_to_any_port(options.bind) : options.port;
    if (port <= 0 || (options.port != 0 && !server.bind_to_port(options.bind, options.port))) {
        std::fprintf(stderr, "planet-events: serve: cannot listen on %s port %d\n", options.bind.c_str(), options.port);
        return 1;
    }
    // The library listens with a queue of 5 connections: a burst of clients
    // beyond it would wait a second for their connection to be retried.
    if (listening >= 0) ::listen(listening, SOMAXCONN);
    const bool ipv6 = options.bind.find(':') != std::string::npos;
    std::fprintf(stderr, "planet-events: serving http://%s%s%s:%d/ on %d threads (Ctrl-C stops)\n",
                 ipv6 ? "[" : "", options.bind.c_str(), ipv6 ? "]" : "", port, threads);

    std::thread stopper([&server, &stops, &waiting, &options] {
        int signal = 0;
        sigwait(&stops, &signal);
        // The connections accepted are answered first, for at most a
        // request's time limit.
        const Clock::time_point until =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.timeLimit));
        while (waiting > 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        server.stop();
    });
    const bool listened = server.listen_after_bind();
    // Wake the stopper if the listener ended by itself.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::fprintf(stderr, "planet-events: stopped\n");
    return listened ? 0 : 1;
}

}  // namespace pe
