// The start-up probe: any TCP listener counts, anything else does not.
#include "CustomDTCClient/server_probe.h"
#include "test_support.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <gtest/gtest.h>

#include <string>

namespace custom_dtc_client {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;

// A listener on an ephemeral loopback port that never accepts nor answers.
struct SilentListener {
    // Opens, binds and listens in that order, as the acceptor needs; a failing step throws and so
    // fails the test.
    explicit SilentListener(int backlog = asio::socket_base::max_listen_connections) : acceptor(ioc) {
        acceptor.open(asio::ip::tcp::v4());
        // Port 0 lets the system pick a free port, which port() then reads back from the bound
        // socket.
        acceptor.bind({asio::ip::make_address_v4("127.0.0.1"), 0});
        acceptor.listen(backlog);
    }
    int port() const { return acceptor.local_endpoint().port(); }

    // Declared before the acceptor, which is built on it and must be destroyed first.
    asio::io_context ioc;
    asio::ip::tcp::acceptor acceptor;
};

TEST(ServerProbe, a_listener_that_never_answers_counts_as_a_server) {
    SilentListener listener;
    EXPECT_TRUE(check_server_connection("127.0.0.1", listener.port()));
}

TEST(ServerProbe, a_closed_port_does_not) {
    int port = 0;
    {
        // The end of this block closes the listener, so the port is one that was valid a moment
        // ago but has nobody listening.
        SilentListener listener;
        port = listener.port();
    }
    EXPECT_FALSE(check_server_connection("127.0.0.1", port));
}

TEST(ServerProbe, an_attempt_without_an_answer_fails_at_the_time_out) {
    // A full accept queue leaves further connection attempts unanswered.
    SilentListener listener(0);
    bool answered = true;
    // Even with a backlog of 0 the system may complete a few connections, so the probe repeats
    // until one goes unanswered, eight times at most.
    for (int attempt = 0; attempt < 8 && answered; ++attempt)
        answered = check_server_connection("127.0.0.1", listener.port(), 300ms);
    EXPECT_FALSE(answered);
}

TEST(ServerProbe, a_host_that_is_not_an_address_does_not) {
    EXPECT_FALSE(check_server_connection("not-an-address", 11099, 300ms));
    // 70000 is above 65535, the highest TCP port, so the number itself has to be refused.
    EXPECT_FALSE(check_server_connection("127.0.0.1", 70000, 300ms));
}

TEST(ServerProbe, the_test_setting_names_another_port_only_when_it_is_one) {
    const struct {
        const char* value;
        int probed;
    } cases[] = {{nullptr, 11099}, {"12345", 12345}, {"1", 1},        {"65535", 65535}, {"0", 11099},
                 {"65536", 11099}, {"-5", 11099},    {"12a", 11099}, {" 80", 11099},   {"", 11099}};
    // Starts with the variable removed; each case then overwrites it, and the destructor puts the
    // old value back.
    const testing::ScopedEnv env(std::string(TEST_PROBE_PORT_ENV), nullptr);
    for (const auto& c : cases) {
        env.set(c.value);
        EXPECT_EQ(probe_port_from_environment(11099), c.probed) << (c.value ? c.value : "unset");
    }
}

}  // namespace
}  // namespace custom_dtc_client
