#include "lib/program_main.h"

#include "lib/constants.h"
#include "lib/logging.h"
#include "lib/util.h"

#include <exception>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lib {

namespace {

// Blocks this long and longer are mapped on their own and handed back to the
// system when freed. Left to itself, glibc raises the threshold after the
// first such block is freed, and long messages then stay in the freed memory
// of the handler threads, one arena each: what a burst of them once took
// stays taken.
constexpr int OWN_MAPPING_BYTES = 1024 * 1024;

void hand_back_long_blocks() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
#endif
}

}  // namespace

int run_program(int argc, char* argv[], const std::function<int()>& body) {
    hand_back_long_blocks();
    // The client reads its command line from what is kept here.
    init_constants(argc, argv);
    root_logger().set_level(LogLevel::INFO);
    basic_config();
    try {
        return body();
    } catch (const ProcessExit& exit) {
        // The argument parser has logged all there is to say.
        return exit.status;
    } catch (const std::exception& error) {
        log_error(std::string("Erreur: ") + error.what());
        return 1;
    }
}

}  // namespace lib
