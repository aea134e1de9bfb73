// The web page: one HTML document with its style and script inside, no
// external resources. A plain form submit (GET /?...) shows the results
// below the form; with JavaScript the same results come without reloading.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "run/method_choice.hpp"
#include "server/query_request.hpp"

namespace pe {

// The query string of parameters, percent-encoded.
std::string QueryString(const QueryParams& params);

// PageHtml
//
// Given:
//   params      the form's fields as submitted (none: the page as first seen)
//   gazetteer   the places, for the place field
//   keepGoing   the time limit, as EventsReply's
//   sky         the server's shared sky, as EventsReply's
// Returned:
//   the page: the form, filled in with the fields submitted, and below it
//   the results (the site, the download links, the table and the chart) or
//   the error that refuses the fields, marked on the field it is about
//
// Notes:
//  1. Throws TimeLimitReached when the run takes too long.
std::string PageHtml(const QueryParams& params, const GazetteerSource& gazetteer,
                     const std::function<bool()>& keepGoing = {}, const std::shared_ptr<NodeStore>& sky = nullptr);

}  // namespace pe
