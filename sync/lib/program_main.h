// The frame of a program built on the DTC client engine: its console log and the ends of its run.
#pragma once

#include <functional>

namespace lib {

// Keeps the command line for the parser (init_constants), writes INFO and
// above to standard error as "LEVEL:root:message" lines, has the allocator
// hand long blocks back to the system once freed, then runs `body` and
// returns its status. A command line the parser refuses ends with the
// parser's own status (2; 0 for the help), and any other error that escapes
// `body` is logged at ERROR as "Erreur: <text>" and ends with status 1.
int run_program(int argc, char* argv[], const std::function<int()>& body);

}  // namespace lib
