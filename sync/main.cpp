// Kestrune, the synchronisation client: checks that the DTC server runs, then keeps the trades database filled.
#include "CustomDTCClient/custom_dtc_client.h"
#include "CustomDTCClient/server_probe.h"
#include "CustomDTCClient/warning_box.h"
#include "lib/program_main.h"

#include <cstdint>

namespace {

// Always probed, whatever -n and -p say: the journal starts Kestrune beside a
// local Sierra Chart. (The end-to-end tests may name another port.)
constexpr const char* PROBE_HOST = "127.0.0.1";
constexpr int PROBE_PORT = 11099;

constexpr const char* CLIENT_SYMBOL = "";
constexpr const char* CLIENT_TRADE_ACCOUNT = "";
// 2025-03-04 05:20:00 UTC: the start of the trade history every cycle asks for.
constexpr std::int64_t CLIENT_START_UNIX_TS = 1741065600;
constexpr std::int64_t CLIENT_REQUEST_ID = 2222;

int run() {
    if (!custom_dtc_client::check_server_connection(PROBE_HOST, custom_dtc_client::probe_port_from_environment(PROBE_PORT))) {
        custom_dtc_client::show_server_warning();
        return 1;
    }
    custom_dtc_client::CustomDTCClient client(CLIENT_SYMBOL, CLIENT_TRADE_ACCOUNT, CLIENT_START_UNIX_TS,
                                              CLIENT_REQUEST_ID);
    // start returns only after an interrupt or termination signal.
    client.start();
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) { return lib::run_program(argc, argv, run); }
