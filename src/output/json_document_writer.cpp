// JSON: the run as one document that json.load reads: the site (its name,
// latitude and longitude in degrees), the zone, the method, the span, and the
// rows of the JSON Lines (long or wide) as the members of an array. A run
// over the sites of a list is one document too: {"sites": [...]}, one such
// object per site.
#include <cstdio>
#include <sstream>
#include <string>

#include "common/text.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

std::string Degrees(long double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", static_cast<double>(value));
    return text;
}

class JsonDocumentWriter : public RowWriter {
public:
    JsonDocumentWriter(std::ostream& out, std::unique_ptr<RowWriter> (*lines)(std::ostream&, Precision),
                       Precision precision)
        : out_(out), inner_(lines(lines_, precision))
    {
    }

    void Begin(const TableHeading& h) override
    {
        // A list of sites: the first opens the array of the sites' objects.
        several_ = several_ || !h.firstSite || !h.lastSite;
        if (h.firstSite && !h.lastSite) out_ << "{\"sites\":[";
        else if (!h.firstSite) out_ << ',';
        const std::string name = !h.listedSite.empty() ? h.listedSite : h.siteName;
        out_ << "{\"site\":{\"name\":" << (name.empty() ? std::string("null") : JsonString(name))
             << ",\"latitude\":" << Degrees(h.latitude) << ",\"longitude\":" << Degrees(h.longitude)
             << "},\"zone\":" << JsonString(h.zoneName) << ",\"method\":" << JsonString(h.methodName)
             << ",\"start\":\"" << DateText(h.firstDate) << "\",\"days\":" << h.days << ",\"rows\":[";
        first_ = true;
        last_ = h.lastSite;
        inner_->Begin(h);
    }
    void BeginDate(const DateSpan& date) override
    {
        inner_->BeginDate(date);
        Flush();
    }
    void Row(const EventRow& row) override
    {
        inner_->Row(row);
        Flush();
    }
    void End() override
    {
        inner_->End();
        Flush();
        out_ << "]}";
        if (last_) out_ << (several_ ? "]}\n" : "\n");
    }

private:
    // The lines the inner writer has finished, as members of the array.
    void Flush()
    {
        const std::string text = lines_.str();
        if (text.empty()) return;
        std::size_t begin = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
            if (!first_) out_ << ',';
            out_.write(text.data() + begin, static_cast<std::streamsize>(end - begin));
            first_ = false;
            begin = end + 1;
        }
        lines_.str(text.substr(begin));
        lines_.seekp(0, std::ios::end);
    }

    std::ostream& out_;
    std::ostringstream lines_;
    std::unique_ptr<RowWriter> inner_;
    bool first_ = true;     // no row of the site written yet
    bool last_ = true;      // the site is the run's last
    bool several_ = false;  // a run over a list of sites
};

}  // namespace

std::unique_ptr<RowWriter> MakeJsonDocumentWriter(std::ostream& out, bool wide, Precision precision)
{
    return std::make_unique<JsonDocumentWriter>(out, wide ? MakeWideJsonWriter : MakeJsonWriter, precision);
}

}  // namespace pe
