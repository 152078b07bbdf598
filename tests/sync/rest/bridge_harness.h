// Runs the bridge beside a DTC client engine that talks to the test DTC server, all on loopback.
#pragma once

#include "bridge_client.h"
#include "dtc_client/dtc_client.h"
#include "rest/rest_server.h"

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bridge_test {

// The test server, an engine logged on to it (unless asked not to run it)
// and a started bridge on a port of its own.
class Rig {
public:
    explicit Rig(dtc_test::Scenario scenario = default_scenario(), bool run_engine = true,
                 rest::ServerOptions options = {})
        : server(std::move(scenario)) {
        server.start();
        client = std::make_unique<dtc_client::DTCClient>(
            std::vector<std::string>{"prog", "-n", "127.0.0.1", "-p", std::to_string(server.port()), "-q", "0", "-l",
                                     "-r", std::to_string(free_port())},
            nullptr);
        if (run_engine) {
            loop = std::thread([this] { client->start(); });
            logged_on = wait_until([this] { return client->is_logon(); });
        }
        bridge = std::make_unique<rest::RESTServer>(*client, options);
        bridge->start();
    }

    ~Rig() {
        bridge->stop();
        client->stop();
        if (loop.joinable()) loop.join();
        bridge.reset();
        client.reset();
        server.stop();
    }

    std::uint16_t port() const { return bridge->port(); }
    std::string ws_url(std::string_view path) const {
        return "ws://127.0.0.1:" + std::to_string(port()) + std::string(path);
    }

    std::vector<dtc_test::ReceivedFrame> frames_of_type(int type) const {
        std::vector<dtc_test::ReceivedFrame> out;
        for (auto& frame : server.frames())
            if (frame.type() == type) out.push_back(frame);
        return out;
    }

    dtc_test::Server server;
    std::unique_ptr<dtc_client::DTCClient> client;
    std::thread loop;
    bool logged_on = false;
    std::unique_ptr<rest::RESTServer> bridge;
};

}  // namespace bridge_test
