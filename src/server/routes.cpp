/*
 * Maps a request to its reply. Answer checks the method, parses the query, and compares the path
 * with the known ones; the handlers check their parameters and run the search. Refusals travel as
 * exceptions: BadParameter, TimeLimitReached and ServerStopping end the work wherever they are
 * thrown and become 400 or 503 replies in Answer, except that Page answers its own time limit in
 * HTML.
 */
#include "server/routes.hpp"

#include <chrono>
#include <cstdio>

#include "server/page.hpp"
#include "server/query_request.hpp"
#include "server/query_string.hpp"

namespace pe {

namespace {

using Clock = std::chrono::steady_clock;

// Asked before every date of a run: the time limit and the stop end it.
std::function<bool()> LimitOf(double seconds, const std::atomic<bool>& abandon)
{
    // The time starts when LimitOf is called, not at the first date. The steady clock keeps a
    // change of the system's time from moving the deadline.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // The flag is held by reference, so it must outlive the function returned. It is read before
    // the clock, so a stop wins when both apply. The function ends a run by throwing; it does not
    // return false.
    return [deadline, &abandon] {
        if (abandon) throw ServerStopping{};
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

constexpr const char* Stopping = "the server is stopping; ask again shortly";

Reply Page(const QueryParams& params, double timeLimit, const GazetteerSource& gazetteer,
           const std::atomic<bool>& abandon, const std::shared_ptr<NodeStore>& sky)
{
    Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    try {
        reply.body = PageHtml(params, gazetteer, LimitOf(timeLimit, abandon), sky);
    } catch (const TimeLimitReached&) {
        reply.status = 503;
        reply.body = "<!DOCTYPE html><html lang=\"en\"><title>planet-events</title><p>" + TooLong(timeLimit) +
                     "</p></html>\n";
    }
    // Nothing from elsewhere: the page's style and script are its own.
    reply.headers.emplace_back("Content-Security-Policy",
                               "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; "
                               "img-src 'self' data:; connect-src 'self'; form-action 'self'; base-uri 'none'; "
                               "frame-ancestors 'none'");
    return reply;
}

Reply Places(const QueryParams& params, const GazetteerSource& gazetteer)
{
    std::string text;
    // Equal names keep their order in a multimap, so the last q counts: q=Rome&q=Paris looks for
    // Paris. Without a q the text stays empty, which PlacesReply refuses as having no name.
    for (const auto& [name, value] : params) {
        if (name != "q") return ErrorReply(400, "unknown parameter '" + name + "'", name);
        text = value;
    }
    return PlacesReply(gazetteer(), text);
}

}  // namespace

Reply Answer(const HttpRequest& request, double timeLimit, const GazetteerSource& gazetteer,
             const std::atomic<bool>& abandon, const std::shared_ptr<NodeStore>& sky)
{
    // Tested before the query is parsed, so another method gets 405 even for an unknown path. HTTP
    // requires the Allow header with that status.
    if (request.method != "GET" && request.method != "HEAD") {
        Reply reply = ErrorReply(405, "method " + request.method + " not allowed: GET or HEAD only");
        reply.headers.emplace_back("Allow", "GET, HEAD");
        return reply;
    }
    const QueryParams params = ParseQuery(request.query);
    try {
        // Paths are compared whole: "/api/events/" with a slash at the end matches none of them
        // and falls through to the 404.
        if (request.path == "/") return Page(params, timeLimit, gazetteer, abandon, sky);
        if (request.path == "/api/places") return Places(params, gazetteer);
        if (request.path == "/api/events")
            return EventsReply(EventsQueryOf(params, gazetteer), LimitOf(timeLimit, abandon), sky);
        if (request.path == "/api/tonight") return TonightReply(TonightQueryOf(params, gazetteer));
        if (request.path == "/api/phenomena") return PhenomenaReply(PhenomenaQueryOf(params, gazetteer));
    } catch (const BadParameter& bad) {
        return ErrorReply(400, bad.message, bad.parameter);
    } catch (const TimeLimitReached&) {
        return ErrorReply(503, TooLong(timeLimit));
    } catch (const ServerStopping&) {
        return ErrorReply(503, Stopping);
    }
    return ErrorReply(404, "no such page: " + request.path);
}

}  // namespace pe
