#include "lib/program_main.h"

#include "lib/constants.h"
#include "lib/logging.h"
#include "lib/util.h"

#include <exception>
#include <string>

namespace lib {

int run_program(int argc, char* argv[], const std::function<int()>& body) {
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
