// What every fuzz target shares: a broken property stops the run like a crash, so libFuzzer keeps the input.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// `property` must hold for every input; when it does not, the message goes
// to standard error and the process aborts, which libFuzzer reports as a
// crash and saves the input for.
inline void check(bool property, const char* message) {
    if (property) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", message);
    std::abort();
}

// The engine takes SIGINT and SIGTERM for its own loop, which a fuzz target
// never runs: give them back their default action, so that both still stop
// the process.
inline void default_stop_signals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace fuzz
