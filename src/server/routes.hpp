// The routes of the server: the page, the service's three paths, and the
// refusals of other paths and methods.
#pragma once

#include <atomic>
#include <memory>

#include "gazetteer/gazetteer.hpp"
#include "server/http_engine.hpp"
#include "server/replies.hpp"

namespace pe {

// The run ended because the server is stopping and its grace is over.
struct ServerStopping {};

// Answer
//
// Given:
//   request     the method, path and query
//   timeLimit   seconds one request may take
//   gazetteer   the places
//   abandon     true once a stop's grace is over
//   sky         the accurate method's sky shared by every request
//               (MakeSharedSky), or null for each run's own
// Returned:
//   GET and HEAD of "/": the page; "/api/events", "/api/tonight",
//   "/api/places": the service's replies (replies.hpp); another path 404;
//   another method 405 with Allow: GET, HEAD; a run over the time limit
//   503; every refusal JSON
Reply Answer(const HttpRequest& request, double timeLimit, const GazetteerSource& gazetteer,
             const std::atomic<bool>& abandon, const std::shared_ptr<NodeStore>& sky = nullptr);

}  // namespace pe
