/*
 * Cuts the date spans of all the sites into one sequence of pieces and searches them a block at a
 * time, with one block being written while the next is searched. Each task fills only the result
 * slot of its own piece, and the calling thread reads the slots in piece order, so the output
 * order does not depend on which search ends first. Two blocks are reused in turn, swapped only
 * when the search of the later one has finished.
 */
#include "run/sites_on_threads.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "calendar/day_number.hpp"
#include "run/date_blocks.hpp"

namespace pe {

namespace {

// Runs of dates per thread in one block: enough to keep every thread busy
// while the slowest run of the block finishes, few enough that a block's
// rows stay small.
constexpr std::size_t PiecesPerJob = 4;

// A run of consecutive local dates of one site.
struct Piece {
    std::size_t site = 0;
    DayNumber first = 0;
    long count = 0;
    bool firstOfSite = false, lastOfSite = false;
};

// What the search of one piece leaves. An exception is kept here instead of leaving the task, and
// the calling thread rethrows it when the writing reaches this piece.
struct Searched {
    std::vector<LocalDateRows> dates;
    std::exception_ptr error;  // what making the method threw
};

// results[i] belongs to pieces[i]. Neither vector may change size while tasks run, since they hold
// references into both.
struct Block {
    std::vector<Piece> pieces;
    std::vector<Searched> results;
};

}  // namespace

void RunSitesOnThreads(std::vector<SiteTable>& sites, int jobs, RowWriter& writer,
                       const std::function<bool()>& keepGoing, const DateFormatting* formatting)
{
    // Set before any search starts, because the tasks read these headings too. With a single site
    // both flags are true.
    for (std::size_t i = 0; i < sites.size(); ++i) {
        sites[i].request.heading.firstSite = i == 0;
        sites[i].request.heading.lastSite = i + 1 == sites.size();
    }
    jobs = std::max(jobs, 1);
    const std::size_t blockSize = static_cast<std::size_t>(jobs) * PiecesPerJob;

    // The pieces in the order they are written, handed out a block at a time.
    std::size_t site = 0;
    DayNumber next = sites.empty() ? 0 : DayNumberOfDate(sites[0].request.heading.firstDate);
    // Goes on from where the last call stopped, through `site` and `next`. If T is
    // TableDatesPerMethod, a site of 2T + 1 dates gives pieces of T, T and 1 dates, and a block
    // may hold pieces of several sites. Once the sites run out the block stays empty, which ends
    // the main loop.
    const auto fill = [&](Block& block) {
        block.pieces.clear();
        while (block.pieces.size() < blockSize && site < sites.size()) {
            const TableHeading& h = sites[site].request.heading;
            const DayNumber first = DayNumberOfDate(h.firstDate), last = LastTableDay(h);
            Piece p;
            p.site = site;
            p.first = next;
            p.count = static_cast<long>(std::min<DayNumber>(TableDatesPerMethod, last - next + 1));
            p.firstOfSite = next == first;
            next += p.count;
            p.lastOfSite = next > last;
            block.pieces.push_back(p);
            if (p.lastOfSite && ++site < sites.size()) next = DayNumberOfDate(sites[site].request.heading.firstDate);
        }
        block.results.assign(block.pieces.size(), Searched{});
    };
    // The task refers to the block itself, not to a copy, so the block must stay in place until
    // its search is over.
    const auto taskFor = [&sites, formatting](Block& block) {
        return [&block, &sites, formatting](std::size_t i) {
            const Piece& p = block.pieces[i];
            Searched& out = block.results[i];
            try {
                const SiteTable& s = sites[p.site];
                const auto method = s.makeMethod();
                std::ostringstream buffer;
                std::unique_ptr<RowWriter> format;
                if (formatting) {
                    format = formatting->makeWriter(buffer);
                    format->Begin(s.request.heading);  // the site's heading, written by the run's writer
                }
                for (long k = 0; k < p.count; ++k) {
                    out.dates.push_back(SearchLocalDate(s.request, *method, p.first + k));
                    // The date that failed stays as the last of the piece, with its error, and
                    // skips the formatting below, so the writing loop meets it in its turn.
                    LocalDateRows& rows = out.dates.back();
                    // After an error the site's run ends at that date.
                    if (rows.error) break;
                    if (format) {
                        // Emptied for each date, so that the text holds that date alone; the first
                        // time this also drops whatever Begin wrote.
                        buffer.str(std::string());
                        format->BeginDate(rows.span);
                        for (const EventRow& row : rows.rows) format->Row(row);
                        format->End();
                        rows.text = buffer.str();
                        rows.formatted = true;
                        rows.rows.clear();
                    }
                }
            } catch (...) {
                out.error = std::current_exception();
            }
        };
    };

    Block current, ahead;
    fill(current);
    // Nothing can be written yet, so the calling thread helps with the first block. With 4 jobs
    // that is 16 pieces at most, shared by 3 threads and this one.
    ParallelSearch(jobs - 1, current.pieces.size(), taskFor(current)).Help();
    while (!current.pieces.empty()) {
        // Declared inside the loop, so that an early return or an exception destroys the search
        // before the blocks its tasks refer to.
        std::optional<ParallelSearch> searchAhead;
        fill(ahead);
        if (!ahead.pieces.empty()) searchAhead.emplace(jobs - 1, ahead.pieces.size(), taskFor(ahead));
        for (std::size_t i = 0; i < current.pieces.size(); ++i) {
            const Piece& p = current.pieces[i];
            // Begin comes before the rethrow, so a site whose first piece failed still has its
            // heading written.
            if (p.firstOfSite) writer.Begin(sites[p.site].request.heading);
            if (current.results[i].error) std::rethrow_exception(current.results[i].error);
            for (const LocalDateRows& date : current.results[i].dates) {
                if (keepGoing && !keepGoing()) return;
                if (date.formatted)
                    formatting->out->write(date.text.data(), static_cast<std::streamsize>(date.text.size()));
                else
                    WriteLocalDate(date, writer);
            }
            current.results[i] = Searched{};  // its rows are written: hold them no longer
            if (p.lastOfSite) writer.End();
        }
        // The search must be complete and gone before the swap, which would otherwise exchange the
        // vectors under running tasks.
        if (searchAhead) searchAhead->Help();
        searchAhead.reset();
        std::swap(current, ahead);
    }
}

}  // namespace pe
