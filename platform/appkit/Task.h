#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::appkit {

// Runs a program with its own pipes and waits for it, like the platform's task-and-pipe classes.
// The arguments go to the program as they are: no shell ever sees them.
class Task {
public:
    enum class Output { Capture, Discard };

    struct Termination {
        int status = 0; // the exit status, or 128 + the signal that ended the program
        std::string standardOutput;
        std::string standardError;
    };

    // program is looked up on PATH when it holds no "/". Throws platform::ObjCException
    // ("NSInvalidArgumentException") when the program cannot be started.
    static Termination run(const std::string& program, const std::vector<std::string>& arguments,
                           Output output = Output::Capture, std::string_view input = {});
};

} // namespace platform::appkit
