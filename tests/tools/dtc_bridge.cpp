// The DTC client engine with its HTTP and WebSocket bridge started, for tests and reviewers: Kestrune's command
// line and log, the bridge on 127.0.0.1 at the "-r" port, no synchronisation and no database.
#include "dtc_client/dtc_client.h"
#include "lib/logging.h"
#include "lib/program_main.h"
#include "rest/rest_server.h"

#include <thread>

namespace {

// An engine that serves the bridge, hands nothing off and says when it is
// logged on, so that whoever waits for the bridge knows when its routes can
// reach the DTC server.
class BridgeClient final : public dtc_client::DTCClient {
public:
    BridgeClient() : DTCClient(dtc_client::MessageHandler{}), bridge_(*this) {}

    ~BridgeClient() override {
        if (stopper_.joinable()) stopper_.join();
        bridge_.stop();
        join_workers();
    }

    // Opens the bridge, then runs the DTC session until a signal ends both.
    void run() {
        bridge_.start();
        lib::log_info("Bridge listening on %s:%s", rest::REST_BIND_ADDRESS, bridge_.port());
        start();
    }

    // The bridge stops first, while the DTC session still carries its
    // sockets' unsubscriptions and the replies its routes wait for. This
    // thread runs that session, so the stop runs on another one.
    void exit(int signal_number) override {
        if (stopper_.joinable()) return;
        stopper_ = std::thread([this, signal_number] {
            bridge_.stop();
            DTCClient::exit(signal_number);
        });
    }

protected:
    void post_login() override { lib::log_info("Logged on to %s", url()); }
    bool has_post_login() const override { return true; }

private:
    rest::RESTServer bridge_;
    // Only the thread that runs the session touches it, and the destructor
    // after the session has ended.
    std::thread stopper_;
};

int run() {
    BridgeClient client;
    client.run();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) { return lib::run_program(argc, argv, run); }
