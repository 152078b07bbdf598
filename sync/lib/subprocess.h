// Running another program with a list of arguments, without a command interpreter.
#pragma once

#include <string>
#include <vector>

namespace lib {

struct ProgramOutput {
    // The exit status; a program ended by a signal reads minus the signal number.
    int status = 0;
    std::string standard_output;
    std::string standard_error;
};

// Runs argv[0] (looked up on PATH) with each element of `argv` as one
// argument, reads its standard output and standard error to their ends at the
// same time (so a chatty program cannot stall on a full pipe) and waits for it.
// A program that cannot be started is a std::system_error; an empty `argv` a
// std::invalid_argument.
ProgramOutput run_captured(const std::vector<std::string>& argv);

// Runs the program with the caller's streams and waits for it; returns its status.
int run_and_wait(const std::vector<std::string>& argv);

}  // namespace lib
