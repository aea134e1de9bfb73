/*
 * Builds the service's answers in memory. The events, night and phenomena replies take a checked
 * query, run its search and let the format's row supply the content type, the download suffix and
 * the means of writing. Their output goes to a string stream and reaches the body only once the
 * writing has finished, so a RunTimeError gives a whole 500 reply, not a half-written one. What
 * keepGoing throws to end a run is not caught here and passes to the caller.
 */
#include "server/replies.hpp"

#include <cstdio>
#include <sstream>

#include "cli/find_place.hpp"
#include "common/run_time_error.hpp"
#include "output/formats.hpp"
#include "output/row_writer.hpp"
#include "run/table_batch.hpp"
#include "run/phenomena_run.hpp"
#include "run/tonight_run.hpp"

namespace pe {

namespace {

// Ten significant digits, so a latitude of 44.4139 prints as 44.4139 without a binary tail. The
// cast is needed because %g takes a double, not a long double.
std::string Number(long double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", static_cast<double>(value));
    return text;
}

}  // namespace

std::string Strings(const std::vector<std::string>& items)
{
    std::string array = "[";
    // The size is 1 only while the array holds just its bracket, so the comma comes before the
    // second item and later ones; no items give [].
    for (const std::string& item : items) array += (array.size() > 1 ? "," : "") + JsonString(item);
    return array + "]";
}

Reply ErrorReply(int status, const std::string& message, const std::string& parameter)
{
    Reply reply;
    reply.status = status;
    reply.contentType = "application/json";
    reply.body = "{\"error\":" + JsonString(message);
    if (!parameter.empty()) reply.body += ",\"parameter\":" + JsonString(parameter);
    reply.body += "}\n";
    return reply;
}

std::string DownloadName(const Request& request)
{
    return "planet-events-" + DateText(request.start) + "-" + std::to_string(request.days) + "d";
}

Reply EventsReply(const EventsQuery& query, const std::function<bool()>& keepGoing,
                  const std::shared_ptr<NodeStore>& sky)
{
    TableBatch batch = TableBatchOf(query.request);
    batch.nodes = sky;
    // The calendar's end: the dates written, and a note of it, as the command line says.
    const long asked = ClipToTheCalendar(batch.heading);
    // A copy, because the query is const and the calendar's note may have to join the notes it
    // already carries.
    std::vector<std::string> notes = query.request.notes;
    if (const std::string end = CalendarEndNote(batch.heading, asked); !end.empty()) notes.push_back(end);
    const FormatRow& format = FormatRowOf(query.format);
    std::ostringstream text;
    // A row without make gets no writer, and the run is then handed a null one. For svg the run is
    // also given the stream itself to draw the chart into.
    const auto writer = format.make ? MakeFormatWriter(query.format, text, WriterOptionsOf(batch)) : nullptr;
    try {
        WriteTableRun(batch, writer.get(), query.format == OutputFormat::Svg ? &text : nullptr, keepGoing);
    } catch (const RunTimeError& e) {
        return ErrorReply(500, "Runtime error " + std::to_string(e.code()) + ": " + e.what());
    }

    Reply reply;
    reply.contentType = std::string(format.contentType);
    if (format.download) reply.fileName = DownloadName(query.request) + std::string(format.fileSuffix);
    if (query.format == OutputFormat::Json) {
        // The batch's document, and in front of it what the service assumed.
        const std::string document = text.str();
        // The document's opening brace is dropped so that its members follow those added here:
        // {"rows":[]} would become {"place":null,"notes":[],"rows":[]}. The test for an empty
        // document is there because substr(1) of an empty string throws.
        reply.body = "{\"place\":" +
                     (query.request.siteName.empty() ? std::string("null") : JsonString(query.request.siteName)) +
                     ",\"notes\":" + Strings(notes) + "," + document.substr(document.empty() ? 0 : 1);
    } else {
        reply.body = text.str();
    }
    return reply;
}

Reply TonightReply(const TonightQuery& query)
{
    Reply reply;
    try {
        const Tonight tonight = SearchTonight(query.request);
        const FormatRow& format = FormatRowOf(query.format);
        std::ostringstream text;
        // Called without a test, so query.format must be one served for the night; TonightQueryOf
        // is where that is settled.
        format.night(tonight.heading, tonight.night, text);
        reply.contentType = std::string(format.contentType);
        // The date comes from the heading of the night found, not from the request.
        if (format.download) reply.fileName = "planet-events-tonight-" + tonight.heading.date + std::string(format.fileSuffix);
        reply.body = text.str();
    } catch (const RunTimeError& e) {
        return ErrorReply(500, "Runtime error " + std::to_string(e.code()) + ": " + e.what());
    }
    return reply;
}

Reply PhenomenaReply(const PhenomenaQuery& query)
{
    Reply reply;
    try {
        const PhenomenaList found = SearchPhenomena(query.request);
        const FormatRow& format = FormatRowOf(query.format);
        std::ostringstream text;
        // The same precondition as the night's: the row must have a phenomena writer, so the
        // format has to come from PhenomenaQueryOf.
        format.phenomena(found.heading, found.list, text);
        reply.contentType = std::string(format.contentType);
        if (format.download)
            reply.fileName = "planet-events-phenomena-" + found.heading.firstDate + std::string(format.fileSuffix);
        reply.body = text.str();
    } catch (const RunTimeError& e) {
        return ErrorReply(500, "Runtime error " + std::to_string(e.code()) + ": " + e.what());
    }
    return reply;
}

Reply PlacesReply(const Gazetteer& gazetteer, const std::string& text)
{
    // Only the part before the first comma must hold a name: "Paris, FR" is tested as "Paris",
    // while ", FR" leaves nothing and is refused. Without a comma, find gives npos and the whole
    // text is tested.
    if (FoldName(text.substr(0, text.find(','))).empty())
        return ErrorReply(400, "q: expected a place's name (Cluj-Napoca, \"Paris, FR\")", "q");
    const std::vector<Place> found = FindPlaces(gazetteer, text);
    std::string places = "[";
    for (std::size_t i = 0; i < found.size() && i < MaxPlacesListed; ++i) {
        const Place& p = found[i];
        places += (i ? "," : "");
        places += "{\"name\":" + JsonString(p.name) + ",\"state\":" + JsonString(p.state) +
                  ",\"country\":" + JsonString(p.country) + ",\"country_code\":" + JsonString(p.countryCode) +
                  ",\"latitude\":" + Number(p.latitude) + ",\"longitude\":" + Number(p.longitude) +
                  ",\"zone\":" + JsonString(p.zone) + ",\"population\":" + std::to_string(p.population) + "}";
    }
    places += "]";
    Reply reply;
    reply.contentType = "application/json";
    // The count is of all matches, not of those listed: 35 matches give a count of 35 and 20
    // places, which tells the client that the list was cut.
    reply.body = "{\"query\":" + JsonString(text) + ",\"count\":" + std::to_string(found.size()) +
                 ",\"places\":" + places;
    // Nothing matched: the command line's words, with the close names.
    if (found.empty()) reply.body += ",\"message\":" + JsonString(ListPlaces(gazetteer, text).message);
    reply.body += "}\n";
    return reply;
}

}  // namespace pe
