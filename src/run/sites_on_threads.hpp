// A table run over many sites: runs of local dates of every site searched on
// several threads, the rows written site after site, date after date.
#pragma once

#include <functional>
#include <vector>

#include "run/table_on_threads.hpp"

namespace pe {

// One site of the run: its columns, span and zone, and the maker of its
// method objects.
struct SiteTable {
    TableRequest request;
    MethodMaker makeMethod;
};

// RunSitesOnThreads
//
// The table runs of every site, one after another, as RunTableOnThreads
// writes each, with the dates of all of them searched on `jobs` threads.
//
// Given:
//   sites       the sites in order; each heading's firstSite and lastSite
//               are set here
//   jobs        threads, 1 or more
//   keepGoing   asked on the calling thread before every local date is
//               written; false ends the run (no End for the site)
// Returned:
//   writer      for each site: Begin, its dates (BeginDate and rows), End
//
// Notes:
//  1. The work is cut into runs of TableDatesPerMethod dates of one site,
//     each searched by a method object made for it, so the rows are those
//     of the single-site runs (RunTableOnThreads, note 1) for every `jobs`.
//  2. The runs are taken in blocks of a few per thread, in the order they
//     are written: while the calling thread writes one block, the others
//     search the next. What is held at once is two blocks' rows, whatever
//     the number of sites.
//  3. An error of a method is rethrown after every row written before it,
//     as RunTableOnThreads does.
//  4. With formatting, each date is formatted on the thread that searched
//     it, by a writer of the run's format begun with its site's heading,
//     and the calling thread writes its bytes to formatting->out, as
//     RunTableOnThreads does (its note 4); each site's Begin and End are
//     still the writer's, on the calling thread.
void RunSitesOnThreads(std::vector<SiteTable>& sites, int jobs, RowWriter& writer,
                       const std::function<bool()>& keepGoing = {}, const DateFormatting* formatting = nullptr);

}  // namespace pe
