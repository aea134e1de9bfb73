#include "server/replies.hpp"

#include <cstdio>
#include <sstream>

#include "common/run_time_error.hpp"
#include "output/row_writer.hpp"
#include "run/table_batch.hpp"

namespace pe {

namespace {

std::string Number(long double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", static_cast<double>(value));
    return text;
}

// The JSON Lines of a run as the members of an array.
std::string ArrayOfLines(const std::string& lines)
{
    std::string array = "[";
    std::size_t begin = 0;
    while (begin < lines.size()) {
        const std::size_t end = lines.find('\n', begin);
        if (array.size() > 1) array += ',';
        array.append(lines, begin, (end == std::string::npos ? lines.size() : end) - begin);
        begin = end == std::string::npos ? lines.size() : end + 1;
    }
    return array + "]";
}

}  // namespace

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') out.append(1, '\\').append(1, c);
        else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else out += c;
    }
    return out + "\"";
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

Reply EventsReply(const EventsQuery& query, const std::function<bool()>& keepGoing)
{
    TableBatch batch = TableBatchOf(query.request);
    std::ostringstream text;
    std::unique_ptr<RowWriter> writer;
    switch (query.format) {
    case ReplyFormat::Json: writer = MakeJsonWriter(text); break;
    case ReplyFormat::Csv: writer = MakeCsvWriter(text); break;
    case ReplyFormat::Table: writer = MakeTableWriter(text); break;
    case ReplyFormat::Svg: break;
    }
    try {
        WriteTableRun(batch, writer.get(), query.format == ReplyFormat::Svg ? &text : nullptr, keepGoing);
    } catch (const RunTimeError& e) {
        return ErrorReply(500, "Runtime error " + std::to_string(e.code()) + ": " + e.what());
    }

    Reply reply;
    const std::string name = DownloadName(query.request);
    switch (query.format) {
    case ReplyFormat::Json:
        reply.contentType = "application/json";
        reply.body = "{\"site\":{\"latitude\":" + Number(batch.heading.latitude) +
                     ",\"longitude\":" + Number(batch.heading.longitude) +
                     "},\"zone\":" + JsonString(batch.heading.zoneName) +
                     ",\"method\":" + JsonString(batch.heading.methodName) +
                     ",\"start\":" + JsonString(DateText(query.request.start)) +
                     ",\"days\":" + std::to_string(query.request.days) + ",\"rows\":" + ArrayOfLines(text.str()) +
                     "}\n";
        break;
    case ReplyFormat::Csv:
        reply.contentType = "text/csv; charset=utf-8";
        reply.body = text.str();
        reply.fileName = name + ".csv";
        break;
    case ReplyFormat::Table:
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = text.str();
        reply.fileName = name + ".txt";
        break;
    case ReplyFormat::Svg:
        reply.contentType = "image/svg+xml";
        reply.body = text.str();
        reply.fileName = name + ".svg";
        break;
    }
    return reply;
}

}  // namespace pe
