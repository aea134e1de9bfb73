// The engine: Boost.Asio's event loop on one thread holds the listening
// socket and every connection; Boost.Beast parses the request heads; the
// replies are computed on a pool of workers and written by the loop.
#include "server/http_engine.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "server/query_string.hpp"

namespace pe {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// A head's bytes beyond the buffer's are refused: the buffer also holds
// the requests pipelined after it.
constexpr std::size_t BufferBytes = 64 * 1024;
// Connections refused for a limit get their short reply; beyond this many
// more, they are closed at once.
constexpr std::size_t RefusalsAtOnce = 64;

// The reply's status line: "HTTP/1.1 200 OK".
std::string StatusLine(int status)
{
    const beast::string_view reason = http::obsolete_reason(static_cast<http::status>(status));
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason.data(), reason.size()) + "\r\n";
}

// The client's text for a log line: cut, without control characters.
std::string Loggable(std::string_view text)
{
    // Control characters become '?', so a line break in a request cannot start a log line of its
    // own. An empty text becomes "-", which keeps the number of columns the same.
    std::string out(text.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out.empty() ? "-" : out;
}

void LogLine(const std::string& method, const std::string& path, int status, Clock::time_point start)
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // The method and path are at most 200 characters each, which leaves room for the stamp, status
    // and time. snprintf returns the length it wanted rather than the length stored, hence the
    // bound of 511 on what is written.
    char line[512];
    const int n = std::snprintf(line, sizeof line, "%s %s %s %d %.1f ms\n", stamp, Loggable(method).c_str(),
                                Loggable(path).c_str(), status, ms);
    // One write per line, so that lines never mix with another's.
    if (n > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(std::min<int>(n, sizeof line - 1)));
}

class Connection;

// What the loop and the connections share; touched on the loop's thread
// only, but for the two flags the workers read.
struct Engine {
    // Declared first and so destroyed last: the acceptor, the timers and the connections' sockets
    // are all bound to it. The 1 tells Asio that a single thread runs the loop; workers may still
    // post to it.
    asio::io_context loop{1};
    asio::thread_pool workers;
    tcp::acceptor acceptor{loop};
    asio::steady_timer graceTimer{loop};
    asio::steady_timer retryTimer{loop};
    EngineLimits limits;
    // A reference, so the caller's handler has to outlive the engine. Several workers may call it
    // at the same time.
    const HttpHandler& handler;
    // Every connection not yet closed, including those being refused. Forget takes a connection
    // out when it closes.
    std::set<std::shared_ptr<Connection>> open;
    std::map<std::string, std::size_t> perAddress;
    // How many connections in open are there just to receive a refusal for a limit; they do not
    // count towards maxConnections.
    std::size_t refusing = 0;
    bool stopping = false;
    // Atomic because handlers get it by reference and read it on worker threads while the loop's
    // thread sets it. Once true it stays true.
    std::atomic<bool> abandon{false};

    Engine(const EngineLimits& l, const HttpHandler& h)
        : workers(static_cast<std::size_t>(l.workers)), limits(l), handler(h) {}
    void Accept();
    void Stop();
    void Forget(const std::shared_ptr<Connection>& connection);
};

// One client's connection, as a chain of asynchronous steps: WaitForRequest, ReadHead, HeadRead,
// the handler on a worker, Write, then WaitForRequest again or LingeringClose. The handlers of its
// reads and writes hold a shared pointer to it, so it outlives its removal from the engine's set
// until the last of them has run. Its members are changed on the loop's thread; the worker hands
// its reply back by a post.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Engine& engine, tcp::socket socket, std::string address)
        : engine_(engine), stream_(std::move(socket)), headTimer_(engine.loop), buffer_(BufferBytes),
          address_(std::move(address))
    {
    }
    const std::string& Address() const { return address_; }
    bool Refused() const { return refused_; }

    void Start() { WaitForRequest(); }

    // A connection refused for a limit: its reply, then the close.
    void Refuse(const std::string& message)
    {
        // Set before the write, because Forget lowers the engine's refusing count by this flag.
        // The private Refuse, for bad requests, leaves it alone: those connections were never in
        // that count.
        refused_ = true;
        start_ = Clock::now();
        Write(ErrorReply(503, message), false);
    }

    // At a stop: a connection with no request being answered is closed.
    void StopIfIdle()
    {
        // A connection waiting for a request, part way through a head or draining after its reply
        // counts as idle here; one with a worker or a write in progress does not.
        if (!answering_) Close();
    }

    void Close()
    {
        // Closing the socket makes pending operations end with an error, and their handlers call
        // Close again; this test makes the second call do nothing.
        if (closed_) return;
        closed_ = true;
        headTimer_.cancel();
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
        engine_.Forget(shared_from_this());
    }

private:
    // Between requests: the next one's first byte, within the idle bound.
    void WaitForRequest()
    {
        if (closed_) return;
        if (engine_.stopping) return Close();
        // Bytes already in the buffer belong to a pipelined request. Waiting on the socket first
        // could hang until the idle bound, since the client may have nothing more to send.
        if (buffer_.size() > 0) return ReadHead();
        stream_.expires_after(engine_.limits.keepAliveIdle);
        stream_.async_read_some(buffer_.prepare(4096),
                                [self = shared_from_this()](beast::error_code error, std::size_t n) {
                                    if (error) return self->Close();
                                    self->buffer_.commit(n);
                                    self->ReadHead();
                                });
    }

    void ReadHead()
    {
        if (closed_) return;
        // The clock for the log starts with the head, so the idle time between two requests is not
        // counted.
        start_ = Clock::now();
        // A Beast parser takes one message, so each request on a kept connection needs a fresh
        // one.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(engine_.limits.maxHead));
        // The head's own timer, not the stream's: the stream's closes the
        // socket when it expires, and the 408 is still to be written.
        stream_.expires_never();
        headTimedOut_ = false;
        headTimer_.expires_after(engine_.limits.headerTimeout);
        // The weak pointer keeps this timer from holding a finished connection alive. On expiry it
        // cancels the read, which then ends with operation_aborted; headTimedOut_ tells HeadRead
        // that the cause was the timeout.
        headTimer_.async_wait([weak = weak_from_this()](beast::error_code error) {
            const auto self = weak.lock();
            if (error || !self || self->closed_) return;
            self->headTimedOut_ = true;
            beast::error_code ignored;
            self->stream_.socket().cancel(ignored);
        });
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    self->headTimer_.cancel();
                                    self->HeadRead(error);
                                });
    }

    // The method, path and version of a head refused before it was parsed
    // whole: the parser's, once it has the request line, or else as far as
    // the line came.
    void NameFromFirstLine()
    {
        const auto& head = parser_->get();
        if (!head.target().empty()) {
            method_ = std::string(head.method_string());
            const beast::string_view target = head.target();
            path_ = std::string(target.substr(0, target.find('?')).substr(0, 200));
            return;
        }
        const auto data = buffer_.data();
        const std::string_view text(static_cast<const char*>(data.data()), data.size());
        // With no line end yet, the line is all that came. "GET /sky?x=1 HT" gives the method GET,
        // the path /sky and the version "HT"; a line without a space is all method, with an empty
        // path that the log shows as "-".
        const std::string_view line = text.substr(0, text.find("\r\n"));
        const std::size_t space = line.find(' ');
        method_ = std::string(line.substr(0, space));
        path_.clear();
        version_.clear();
        if (space != std::string_view::npos) {
            const std::string_view rest = line.substr(space + 1);
            const std::size_t end = rest.find(' ');
            path_ = std::string(rest.substr(0, std::min(end, rest.find('?'))).substr(0, 200));
            if (end != std::string_view::npos) version_ = std::string(rest.substr(end + 1, 20));
        }
    }

    void HeadRead(beast::error_code error)
    {
        if (closed_) return;
        // On a kept connection these still hold the previous request's names, which must not
        // appear in the log line of this one.
        method_ = "-";
        path_ = "-";
        if (error) {
            // Tested before operation_aborted below: the timer's cancel arrives as that same error
            // and would otherwise close the connection without the 408.
            if (headTimedOut_) {
                NameFromFirstLine();
                return Refuse(408, "the request did not arrive whole within " +
                                       std::to_string(engine_.limits.headerTimeout.count()) + " s");
            }
            // The client has gone or the read was cancelled, so there is no one to reply to. The
            // same holds for partial_message below, where the client's sending ended inside the
            // head.
            if (error == http::error::end_of_stream || error == asio::error::operation_aborted ||
                error == asio::error::connection_reset || error == asio::error::eof)
                return Close();
            NameFromFirstLine();
            if (error == http::error::partial_message) return Close();
            const std::string limit = std::to_string(engine_.limits.maxHead);
            if (error == http::error::header_limit || error == http::error::buffer_overflow) {
                // The parser has a target once the request line is complete. Without one the line
                // itself ran past the limit (414); with one it was the fields after it (431).
                if (parser_->get().target().empty())
                    return Refuse(414, "the request's target is longer than the server takes (" + limit + " bytes)");
                return Refuse(431, "the request's header fields are longer than the server takes (" + limit +
                                       " bytes with the request line)");
            }
            if (error == http::error::bad_version)
                return Refuse(505, "HTTP version '" + Loggable(version_) + "' not served: HTTP/1.1 or HTTP/1.0");
            return Refuse(400, "malformed request: " + error.message());
        }
        const auto& head = parser_->get();
        method_ = std::string(head.method_string());
        const beast::string_view target = head.target();
        const std::string_view whole(target.data(), target.size());
        // The split comes before the decoding, so an encoded %3F in the path does not start the
        // query. The query is handed on undecoded: "/a%3Fb?c=%20" gives the path "/a?b" and the
        // query "c=%20".
        const std::size_t mark = whole.find('?');
        HttpRequest request{method_, PercentDecoded(whole.substr(0, mark)),
                            mark == std::string_view::npos ? std::string() : std::string(whole.substr(mark + 1))};
        path_ = request.path;
        // Beast gives the version as ten times the major number plus the minor: HTTP/2.0 is 20,
        // and 20 / 10 and 20 % 10 give back the "2.0" of the message.
        if (head.version() != 10 && head.version() != 11)
            return Refuse(505, "HTTP version 'HTTP/" + std::to_string(head.version() / 10) + "." +
                                   std::to_string(head.version() % 10) + "' not served: HTTP/1.1 or HTTP/1.0");
        // A body is not read (no route takes one): its connection ends with the reply.
        keepAlive_ = head.keep_alive() && parser_->is_done();
        head_ = request.method == "HEAD";
        // From here until the reply is written, StopIfIdle leaves the connection open, so a stop
        // lets the answer finish within the grace time.
        answering_ = true;
        // No time limit applies while the handler computes; Write sets the next one.
        stream_.expires_never();
        // While a worker computes, the loop may have no other work, and run() would return before
        // the reply came back. The guard prevents that; the worker releases its copy after posting
        // the reply, which is then work of its own.
        auto work = asio::make_work_guard(engine_.loop);
        asio::post(engine_.workers, [self = shared_from_this(), request = std::move(request), work]() mutable {
            Reply reply;
            try {
                reply = self->engine_.handler(request, self->engine_.abandon);
            } catch (const std::exception& e) {
                reply = ErrorReply(500, std::string("internal error: ") + e.what());
            } catch (...) {
                // Nothing thrown may end the server: a thrown value of no known kind too.
                reply = ErrorReply(500, "internal error");
            }
            // Sockets and connection state belong to the loop's thread, so the worker does not
            // write the reply itself. If the connection was closed in the meantime, Write drops
            // the reply.
            asio::post(self->engine_.loop, [self, reply = std::move(reply)]() mutable {
                self->Write(std::move(reply), self->keepAlive_);
            });
            work.reset();
        });
    }

    void Refuse(int status, const std::string& message)
    {
        // A HEAD request served earlier on this connection would otherwise suppress the body of
        // this error. The connection ends with the reply, because after a bad head the start of
        // the next request is not known.
        head_ = false;
        Write(ErrorReply(status, message), false);
    }

    void Write(Reply reply, bool keepAlive)
    {
        if (closed_) return;
        // Set again for refusals, which come here without passing through a worker, so that a stop
        // lets their reply go out too.
        answering_ = true;
        keepAlive = keepAlive && !engine_.stopping;
        status_ = reply.status;
        // The write refers to the bytes of text_ and body_ until its handler runs, so they are
        // members, and a second Write must not start before then.
        text_ = StatusLine(reply.status);
        text_ += "Content-Type: " + reply.contentType + "\r\n";
        // Taken before the body is moved or dropped: a HEAD reply states the length of the body it
        // leaves out.
        text_ += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        if (!reply.fileName.empty())
            text_ += "Content-Disposition: attachment; filename=\"" + reply.fileName + "\"\r\n";
        for (const auto& [name, value] : reply.headers) text_ += name + ": " + value + "\r\n";
        text_ += "X-Content-Type-Options: nosniff\r\nCache-Control: no-store\r\n";
        text_ += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        body_ = head_ ? std::string() : std::move(reply.body);
        stream_.expires_after(engine_.limits.writeTimeout);
        const std::array<asio::const_buffer, 2> buffers{asio::buffer(text_), asio::buffer(body_)};
        asio::async_write(stream_, buffers,
                          [self = shared_from_this(), keepAlive](beast::error_code error, std::size_t) {
                              // Logged whether or not the write succeeded; the time covers the
                              // head, the computing and the writing.
                              LogLine(self->method_, self->path_, self->status_, self->start_);
                              self->answering_ = false;
                              self->text_.clear();
                              self->body_.clear();
                              // clear() alone would keep the memory of a large reply for as long
                              // as the connection sits idle.
                              self->body_.shrink_to_fit();
                              if (error) return self->Close();
                              // A stop may have come during the write, after the client was told
                              // keep-alive, so stopping is looked at again.
                              if (keepAlive && !self->engine_.stopping) {
                                  return self->WaitForRequest();
                              }
                              self->LingeringClose();
                          });
    }

    // The reply sent, the connection is half closed and what the client
    // still sends is read and dropped for a moment, so that a request
    // left unread does not turn the close into a reset that loses the reply.
    void LingeringClose()
    {
        if (closed_) return;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        buffer_.consume(buffer_.size());
        // Set once and not renewed by Drain, so a client that goes on sending is cut off after two
        // seconds in all.
        stream_.expires_after(std::chrono::seconds(2));
        Drain();
    }

    void Drain()
    {
        // Ends by an error, be it the client's close or the two seconds running out. The bytes
        // read are not committed, so the buffer does not grow.
        stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->Close();
            self->buffer_.consume(self->buffer_.size());
            self->Drain();
        });
    }

    Engine& engine_;
    beast::tcp_stream stream_;
    asio::steady_timer headTimer_;
    beast::flat_buffer buffer_;
    std::string address_;
    // Empty until the first head is read, then made anew for each one.
    std::optional<http::request_parser<http::empty_body>> parser_;
    Clock::time_point start_ = Clock::now();
    std::string method_ = "-", path_ = "-", version_;
    std::string text_, body_;  // the reply being written
    int status_ = 0;
    bool keepAlive_ = false, head_ = false, answering_ = false, closed_ = false, refused_ = false;
    bool headTimedOut_ = false;
};

// One accept is pending at a time; its handler asks for the next, at once or after the pause. At a
// stop the handler returns without asking, which ends the chain.
void Engine::Accept()
{
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (stopping) return;
        if (error) {
            // Out of descriptors, say: a moment's pause, not a busy loop.
            retryTimer.expires_after(std::chrono::milliseconds(50));
            retryTimer.async_wait([this](beast::error_code e) {
                if (!e) Accept();
            });
            return;
        }
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        const std::string address = socket.remote_endpoint(ignored).address().to_string();
        const std::size_t fromThere = perAddress[address];
        // With a limit of 100, 110 connections open and 10 of them being refused, 100 are in
        // service and the server is full. Refusals take no place from the others.
        const bool full = open.size() - refusing >= limits.maxConnections;
        if ((full || fromThere >= limits.maxPerAddress) && refusing >= RefusalsAtOnce) {
            socket.close(ignored);
        } else {
            auto connection = std::make_shared<Connection>(*this, std::move(socket), address);
            // The insertion and the two counts are undone by Forget, so they have to be in place
            // before the connection can close.
            open.insert(connection);
            ++perAddress[address];
            if (full || fromThere >= limits.maxPerAddress) {
                ++refusing;
                connection->Refuse(full ? "the server has its most connections open (" +
                                              std::to_string(limits.maxConnections) + "); ask again shortly"
                                        : "too many connections from one address (at most " +
                                              std::to_string(limits.maxPerAddress) + " at once)");
            } else connection->Start();
        }
        Accept();
    });
}

void Engine::Forget(const std::shared_ptr<Connection>& connection)
{
    // A connection no longer in the set has been counted out already; going on would lower the
    // counts twice.
    if (open.erase(connection) == 0) return;
    const auto at = perAddress.find(connection->Address());
    if (at != perAddress.end() && --at->second == 0) perAddress.erase(at);
    if (connection->Refused()) --refusing;
    // The last connection of a stop has gone, so the loop need not wait out the grace time.
    if (stopping && open.empty()) graceTimer.cancel();
}

void Engine::Stop()
{
    if (stopping) return;
    // Set before the acceptor closes: the pending accept then ends with an error, and its handler
    // must see the stop rather than start the retry timer.
    stopping = true;
    beast::error_code ignored;
    acceptor.close(ignored);
    retryTimer.cancel();
    // A copy, because Close calls Forget, which erases from open and would invalidate the iterator
    // of a loop over it.
    for (const auto& connection : std::set<std::shared_ptr<Connection>>(open)) connection->StopIfIdle();
    if (open.empty()) return;
    graceTimer.expires_after(limits.grace);
    // Runs on expiry and also when Forget cancels the timer, hence no look at the error. In the
    // second case open is empty and there is nothing to close.
    graceTimer.async_wait([this](beast::error_code) {
        abandon = true;
        for (const auto& connection : std::set<std::shared_ptr<Connection>>(open)) connection->Close();
    });
}

// Descriptors for the connections: the soft limit raised as far as the
// hard one allows, and the connections kept within it.
std::size_t ConnectionsTheDescriptorsAllow(std::size_t wanted)
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return wanted;
    // Room for the connections, the refusals and 64 other descriptors. With 1000 wanted the need
    // is 1128; a soft limit of 256 under a hard one of 512 is raised to 512, and 512 - 128 = 384
    // connections are allowed.
    const rlim_t need = static_cast<rlim_t>(wanted + RefusalsAtOnce + 64);
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < need) {
        files.rlim_cur = files.rlim_max == RLIM_INFINITY ? need : std::min(need, files.rlim_max);
        setrlimit(RLIMIT_NOFILE, &files);
        // Read back because setrlimit may fail: the limit really in force decides.
        getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur == RLIM_INFINITY || files.rlim_cur >= need) return wanted;
    const rlim_t spare = RefusalsAtOnce + 64;
    // The comparison comes first because rlim_t is unsigned and the difference would wrap below
    // the spare; the result is at least 8.
    return files.rlim_cur > spare + 8 ? static_cast<std::size_t>(files.rlim_cur - spare) : 8;
}

}  // namespace

// Blocks until SIGINT or SIGTERM has stopped the engine, then returns 0; when it cannot listen it
// reports why on standard error and returns 1.
int ServeHttp(const std::string& bind, int port, const EngineLimits& limits, const HttpHandler& handler,
              const std::function<void(int port)>& listening)
{
    EngineLimits bounded = limits;
    bounded.maxConnections = ConnectionsTheDescriptorsAllow(limits.maxConnections);
    Engine engine(bounded, handler);

    const auto cannotListen = [&](const std::string& why) {
        std::fprintf(stderr, "planet-events: serve: cannot listen on %s port %d: %s\n", bind.c_str(), port,
                     why.c_str());
        return 1;
    };
    beast::error_code error;
    tcp::resolver resolver(engine.loop);
    const auto found = resolver.resolve(bind, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, error);
    if (error || found.empty()) return cannotListen(error ? error.message() : "no such address");
    // Of the addresses a name resolves to, the first is the one listened on.
    const tcp::endpoint endpoint = found.begin()->endpoint();
    engine.acceptor.open(endpoint.protocol(), error);
    // Lets a restarted server bind while connections of the one before it are still in TIME_WAIT.
    // Each step runs if the one before succeeded, so the error reported is the first.
    if (!error) engine.acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) engine.acceptor.bind(endpoint, error);
    if (error) {
        const bool taken = error == asio::error::address_in_use;
        return cannotListen(error.message() + (taken ? " (another server on this port?)" : ""));
    }
    engine.acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) return cannotListen(error.message());

    asio::signal_set stops(engine.loop, SIGINT, SIGTERM);
    // Waited for once: a wait renewed after the first signal would be pending work, and run()
    // would not return.
    stops.async_wait([&engine](beast::error_code e, int) {
        if (!e) engine.Stop();
    });
    // Called once the socket listens, with the port really bound: for port 0, the one the system
    // chose.
    listening(engine.acceptor.local_endpoint().port());
    engine.Accept();
    engine.loop.run();
    // A worker still on a run ends it at the next date (abandon is set).
    engine.abandon = true;
    // The workers use the engine, a local of this function, so they have to end before it is
    // destroyed.
    engine.workers.join();
    return 0;
}

}  // namespace pe
