// The HTTP engine of the server: one event loop holds every connection,
// idle or slow, and a bounded pool of workers computes the replies.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "server/replies.hpp"

namespace pe {

// A request as the routes see it.
struct HttpRequest {
    std::string method;  // as sent: GET, HEAD, or another the routes refuse
    std::string path;    // the target before '?', percent-decoded
    std::string query;   // the target after '?', as sent
};

// The bounds of the engine: what a client may hold, and for how long.
struct EngineLimits {
    int workers = 1;  // replies computed at once
    std::chrono::seconds headerTimeout{10};   // a request's head must arrive whole within it
    std::chrono::seconds keepAliveIdle{5};    // a kept connection waits this long for the next request
    std::chrono::seconds writeTimeout{30};    // a reply must be taken by the client within it
    std::chrono::seconds grace{5};            // after a stop, for the requests already read
    std::size_t maxConnections = 1024;        // open at once
    std::size_t maxPerAddress = 128;          // open at once from one client address
    std::size_t maxHead = 8192;               // bytes of the request line and the header fields
};

// The routes: the reply to a request, computed on a worker. abandon turns
// true when a stop's grace is over: a long run should end then.
using HttpHandler = std::function<Reply(const HttpRequest& request, const std::atomic<bool>& abandon)>;

// ServeHttp
//
// Given:
//   bind, port   the address and port to listen on (port 0: any free one)
//   limits       the bounds above
//   handler      the routes
//   listening    called once the port is bound, with the port taken
// Returned:
//   0 after SIGINT or SIGTERM; 1 when the address cannot be bound (the
//   reason on standard error)
//
// Notes:
//  1. A reply is computed only once its request's head has arrived whole;
//     until then, and while a connection is idle, it costs no worker. The
//     requests of one connection are answered in order, pipelined ones too.
//  2. Refusals of the engine itself (a malformed or oversized head, an
//     HTTP version other than 1.0 and 1.1, a head not arrived in time, too
//     many connections) are JSON, with the security headers of every reply,
//     and close the connection.
//  3. A Range header is not honoured: every reply is computed, and the
//     whole of it is sent with 200.
//  4. At SIGINT or SIGTERM the listening socket is closed at once and idle
//     connections with it; the requests already read are answered, until
//     the grace is over; then every connection is closed.
//  5. One line per request on standard error: the UTC time, the method,
//     the path (cut to 200 characters, control characters as '?'; '-'
//     where the request gave none), the status and the milliseconds from
//     the request's first byte to its reply's last.
int ServeHttp(const std::string& bind, int port, const EngineLimits& limits, const HttpHandler& handler,
              const std::function<void(int port)>& listening);

}  // namespace pe
