// dtc_test_server: the stand-in DTC server as a program of its own, or a small WebSocket client (--client).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#if defined(BOOST_ASIO_HAS_POSIX_STREAM_DESCRIPTOR)
#include <boost/asio/posix/stream_descriptor.hpp>
#include <unistd.h>
#endif

#include "dtc_server/server.h"
#include "dtc_server/ws_client.h"

namespace net = boost::asio;
using namespace dtc_test;

namespace {

constexpr const char* usage_text = R"(usage:
  dtc_test_server [--port N] [--scenario FILE] [--record FILE] [--port-file FILE]
                  [--exit-after-ms N] [--fail-on-violation] [--verbose]
  dtc_test_server --client ws://HOST:PORT[/PATH] [--send TEXT]... [--nul] [--count N] [--timeout-ms N]

Server mode listens on 127.0.0.1 (port 11099 by default, 0 for any free port) and prints
"listening 127.0.0.1:PORT". Control: SIGHUP re-reads the scenario file; SIGINT/SIGTERM end it;
stdin lines "reload", "disconnect", "drop", "push TEXT", "flood trades N [REQUEST_ID [SYMBOL_BYTES]]",
"flood heartbeats N", "stop-flood", "pause-reading", "resume-reading", "status", "quit".
Client mode connects, sends each --send text (with a trailing NUL when --nul is given),
prints every received text frame on a line of its own and ends after --count frames or
--timeout-ms (default 5000).)";

// The first group of members belongs to client mode, the second to server mode. parse_options
// accepts both in either mode, and those of the other mode have no effect.
struct Options {
    bool client = false;
    std::string url;
    std::vector<std::string> sends;
    bool nul = false;
    // Empty means no limit, so the client runs until its timeout or the close. An explicit 0 is
    // different: it ends at once with success.
    std::optional<std::size_t> count;
    int timeout_ms = 5000;

    std::uint16_t port = 11099;
    std::string scenario_file;
    std::string record_file;
    std::string port_file;
    int exit_after_ms = 0;
    bool fail_on_violation = false;
    bool verbose = false;
};

// Exits with 2. Being noreturn, it lets callers such as number_argument end on it without
// returning a value.
[[noreturn]] void usage_error(const std::string& problem) {
    std::cerr << "dtc_test_server: " << problem << "\n" << usage_text << "\n";
    std::exit(2);
}

// The whole text must be a number within the range, so "80x" is refused because stol stops after
// two of its three characters. Text that is no number, or one too big for long, makes stol throw
// and ends in the same message.
long number_argument(const std::string& option, const std::string& value, long low, long high) {
    try {
        std::size_t used = 0;
        const long n = std::stol(value, &used);
        if (used == value.size() && n >= low && n <= high) return n;
    } catch (const std::exception&) {
    }
    usage_error(option + " needs a number from " + std::to_string(low) + " to " + std::to_string(high));
}

Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves the loop's own index on, so that the value is not taken for the next option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage_error(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << usage_text << "\n";
            std::exit(0);
        } else if (arg == "--client") {
            o.client = true;
            o.url = value();
        } else if (arg == "--send") o.sends.push_back(value());
        else if (arg == "--nul") o.nul = true;
        else if (arg == "--count") o.count = static_cast<std::size_t>(number_argument(arg, value(), 0, 1000000000));
        else if (arg == "--timeout-ms") o.timeout_ms = static_cast<int>(number_argument(arg, value(), 0, 86400000));
        else if (arg == "--port") o.port = static_cast<std::uint16_t>(number_argument(arg, value(), 0, 65535));
        else if (arg == "--scenario") o.scenario_file = value();
        else if (arg == "--record") o.record_file = value();
        else if (arg == "--port-file") o.port_file = value();
        else if (arg == "--exit-after-ms") o.exit_after_ms = static_cast<int>(number_argument(arg, value(), 0, 2000000000));
        else if (arg == "--fail-on-violation") o.fail_on_violation = true;
        else if (arg == "--verbose") o.verbose = true;
        else usage_error("unknown option " + arg);
    }
    return o;
}

// Returns 1 when the connection fails, 3 when fewer frames came than --count asked for, and 0
// otherwise.
int run_client(const Options& o) {
    WsClient client;
    try {
        client.connect(o.url);
    } catch (const std::exception& e) {
        std::cerr << "dtc_test_server: " << e.what() << "\n";
        return 1;
    }
    for (const auto& text : o.sends) client.send(o.nul ? text + std::string(1, '\0') : text);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(o.timeout_ms);
    std::size_t got = 0;
    while (!o.count || got < *o.count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // Waits in slices of at most 100 ms so that a closed connection is noticed long before the
        // deadline.
        auto text = client.next_text(std::min(left, std::chrono::milliseconds(100)));
        if (!text) {
            // The close is looked at only when no text was handed over, so frames received before
            // it are still printed.
            if (client.closed()) break;
            continue;
        }
        std::cout << *text << "\n" << std::flush;
        ++got;
    }
    client.close();
    // With --count 3 and two frames received this is 3; without --count even an empty run is a
    // success.
    return o.count && got < *o.count ? 3 : 0;
}

std::string stats_json(const ServerStats& s) {
    return Json{{"connections", s.connections},   {"open_connections", s.open_connections},
                {"probes", s.probes},             {"frames", s.frames},
                {"frame_violations", s.frame_violations}, {"parse_errors", s.parse_errors},
                {"flood_sent", s.flood_sent},     {"floods_done", s.floods_done}}
        .dump();
}

// "flood trades N [REQUEST_ID [SYMBOL_BYTES]]" or "flood heartbeats N", the word "flood" left out.
std::optional<Flood> parse_flood(const std::string& words) {
    std::istringstream in(words);
    std::string kind;
    Flood flood;
    long long count = -1;
    in >> kind >> count;
    // The stream has failed if the kind or the count is missing or the count is no number; a
    // negative count is refused as well.
    if (!in || count < 0 || (kind != "trades" && kind != "heartbeats")) return std::nullopt;
    flood.kind = kind == "trades" ? FloodKind::trades : FloodKind::heartbeats;
    flood.count = static_cast<std::size_t>(count);
    long long request_id = 0;
    long long symbol_bytes = 0;
    // For "trades 1000 7 64" the request ID is 7 and the symbol length 64. A failed read leaves
    // the stream failed, so the length cannot be given without the ID, and whatever is missing
    // keeps the defaults of Flood.
    if (in >> request_id) flood.request_id = request_id;
    if (in >> symbol_bytes && symbol_bytes > 0) flood.symbol_bytes = static_cast<std::size_t>(symbol_bytes);
    return flood;
}

// The server's control: signals, the stdin command lines and the lifetime limit, all on the main thread.
class Control {
public:
    // Constructing the signal set already takes SIGINT and SIGTERM away from their default action,
    // but the handlers run only inside ioc.run(). The options are kept by reference and must
    // outlive this object.
    Control(net::io_context& ioc, Server& server, const Options& options)
        : ioc_(ioc), server_(server), options_(options), signals_(ioc, SIGINT, SIGTERM), lifetime_(ioc) {
#if defined(SIGHUP)
        // Where SIGHUP exists its default action would end the process, so it is caught even when
        // there is no scenario file to reload.
        signals_.add(SIGHUP);
#endif
        do_signal();
        if (options_.exit_after_ms > 0) {
            lifetime_.expires_after(std::chrono::milliseconds(options_.exit_after_ms));
            lifetime_.async_wait([this](boost::system::error_code ec) {
                // quit() cancels this timer, which also calls the handler, with an error that must
                // not count as the limit being reached.
                if (!ec) quit();
            });
        }
        open_stdin();
    }

private:
    // One wait delivers one signal, so a reload has to start the next wait. Quitting starts none,
    // since a pending wait would keep ioc.run() from returning.
    void do_signal() {
        signals_.async_wait([this](boost::system::error_code ec, int signal) {
            if (ec) return;
#if defined(SIGHUP)
            if (signal == SIGHUP) {
                reload();
                do_signal();
                return;
            }
#endif
            (void)signal;
            quit();
        });
    }

    void open_stdin() {
#if defined(BOOST_ASIO_HAS_POSIX_STREAM_DESCRIPTOR)
        // A regular file or /dev/null cannot be watched this way; the signals still work then.
        try {
            // Works on a duplicate, so that closing it in quit() leaves the process's own standard
            // input open.
            input_.emplace(ioc_, ::dup(STDIN_FILENO));
            do_line();
        } catch (const std::exception& e) {
            input_.reset();
            if (options_.verbose) std::cerr << "dtc_test_server: no stdin control (" << e.what() << ")\n";
        }
#endif
    }

#if defined(BOOST_ASIO_HAS_POSIX_STREAM_DESCRIPTOR)
    void do_line() {
        net::async_read_until(*input_, net::dynamic_buffer(line_), '\n',
                              [this](boost::system::error_code ec, std::size_t n) {
                                  if (ec) return;  // end of stdin: keep serving
                                  // n counts up to and including the newline, and the buffer may
                                  // already hold more. With "status\nquit\n" n is 7: the line is
                                  // "status", 7 characters are erased, and "quit" stays for the
                                  // next read.
                                  std::string line = line_.substr(0, n - 1);
                                  line_.erase(0, n);
                                  // Lines ending in CR LF would otherwise match no command.
                                  if (!line.empty() && line.back() == '\r') line.pop_back();
                                  command(line);
                                  // After "quit" the descriptor is closed and no further read may
                                  // be started.
                                  if (!stopped_) do_line();
                              });
    }
#endif

    // rfind with position 0 tests for a prefix. What follows "push " is passed on unchanged, inner
    // spaces included, while an empty line is ignored.
    void command(const std::string& line) {
        if (line == "reload") reload();
        else if (line == "disconnect") server_.disconnect_all(DisconnectMode::close);
        else if (line == "drop") server_.disconnect_all(DisconnectMode::drop);
        else if (line.rfind("push ", 0) == 0) server_.push(line.substr(5));
        else if (line.rfind("flood ", 0) == 0) {
            if (const auto flood = parse_flood(line.substr(6))) server_.flood(*flood);
            else std::cerr << "dtc_test_server: flood needs \"trades N [REQUEST_ID [SYMBOL_BYTES]]\" or \"heartbeats N\"\n";
        } else if (line == "stop-flood") server_.stop_flood();
        else if (line == "pause-reading") server_.pause_reading(true);
        else if (line == "resume-reading") server_.pause_reading(false);
        else if (line == "status") say("status " + stats_json(server_.stats()));
        else if (line == "quit") quit();
        else if (!line.empty()) std::cerr << "dtc_test_server: unknown command: " << line << "\n";
    }

    void reload() {
        if (options_.scenario_file.empty()) {
            std::cerr << "dtc_test_server: reload: no --scenario file\n";
            return;
        }
        try {
            // Loading comes first: if it throws, set_scenario is not reached and the server
            // carries on with the script it has.
            server_.set_scenario(Scenario::load(options_.scenario_file));
            say("reloaded");
        } catch (const std::exception& e) {
            std::cerr << "dtc_test_server: reload kept the old scenario: " << e.what() << "\n";
        }
    }

    // Ends the program by taking away the event loop's work: once the signal wait, the timer and
    // the stdin read are cancelled, ioc.run() returns and run_server goes on to stop the server. A
    // second call does nothing.
    void quit() {
        if (stopped_) return;
        stopped_ = true;
        signals_.cancel();
        lifetime_.cancel();
#if defined(BOOST_ASIO_HAS_POSIX_STREAM_DESCRIPTOR)
        // Makes the pending read finish with an error, on which its handler returns without
        // reading again.
        if (input_) input_->close();
#endif
    }

    static void say(const std::string& text) { std::cout << text << "\n" << std::flush; }

    net::io_context& ioc_;
    Server& server_;
    const Options& options_;
    net::signal_set signals_;
    net::steady_timer lifetime_;
#if defined(BOOST_ASIO_HAS_POSIX_STREAM_DESCRIPTOR)
    std::optional<net::posix::stream_descriptor> input_;
    std::string line_;
#endif
    bool stopped_ = false;
};

// Returns 2 when the scenario cannot be loaded or the record file cannot be written, 1 when the
// server cannot start, and 4 when --fail-on-violation is set and a frame was malformed or did not
// parse.
int run_server(const Options& o) {
    Scenario scenario;
    if (!o.scenario_file.empty()) {
        try {
            scenario = Scenario::load(o.scenario_file);
        } catch (const std::exception& e) {
            std::cerr << "dtc_test_server: " << e.what() << "\n";
            return 2;
        }
    }
    Server server(std::move(scenario), o.port);

    // Shared by both sinks, so one line is written whole before the next begins. The sinks refer
    // to these locals, which are destroyed before the server, so the normal path stops the server
    // before returning.
    std::mutex output_mutex;
    std::ofstream record;
    if (!o.record_file.empty()) {
        record.open(o.record_file, std::ios::binary | std::ios::trunc);
        if (!record) {
            std::cerr << "dtc_test_server: cannot write " << o.record_file << "\n";
            return 2;
        }
        server.set_frame_sink([&](const ReceivedFrame& frame) {
            std::lock_guard lock(output_mutex);
            // Flushed line by line, so the record can be followed while the server runs.
            record << record_line(frame) << "\n" << std::flush;
        });
    }
    server.set_event_sink([&](const ServerEvent& event) {
        // Warnings are printed in any case, other events only with --verbose.
        if (!event.warning && !o.verbose) return;
        std::lock_guard lock(output_mutex);
        std::cerr << "dtc_test_server: " << (event.warning ? "warning: " : "") << event.text << "\n";
    });

    // Signals are taken over before the server starts, so that an early SIGTERM still ends it cleanly.
    net::io_context ioc;
    Control control(ioc, server, o);
    try {
        server.start();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    // Printed after start() because port 0 is replaced by a real port only then; a script can wait
    // for this line before it connects.
    std::cout << "listening 127.0.0.1:" << server.port() << "\n" << std::flush;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // event loop starts.
    if (!o.port_file.empty()) std::ofstream(o.port_file, std::ios::trunc) << server.port() << "\n";
    // Blocks the main thread until Control::quit() has run.
    ioc.run();

    // Stopped before the totals are taken, so that the summary and the exit code rest on the same
    // final counts.
    server.stop();
    const ServerStats stats = server.stats();
    std::cout << "summary " << stats_json(stats) << "\n" << std::flush;
    return o.fail_on_violation && (stats.frame_violations > 0 || stats.parse_errors > 0) ? 4 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Lives in this block for the whole run, as Control keeps a reference to it.
        const Options options = parse_options(argc, argv);
        return options.client ? run_client(options) : run_server(options);
    } catch (const std::exception& e) {
        std::cerr << "dtc_test_server: " << e.what() << "\n";
        return 1;
    }
}
