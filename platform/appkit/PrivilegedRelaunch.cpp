#include "platform/appkit/PrivilegedRelaunch.h"

#include "platform/appkit/Pipe.h"
#include "platform/appkit/SpawnActions.h"
#include "platform/foundation/HomeDirectory.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::appkit {

namespace {

constexpr const char* tokenVariable = "PRIVILEGED_RELAUNCH_TOKEN";

// What a graphical program needs to reach the user's display once pkexec has cleared the
// environment.
constexpr const char* displayVariables[] = {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY",
                                            "XDG_RUNTIME_DIR"};

std::string singleQuotedShellWord(std::string_view text) {
    std::string word = "'";
    for (char c : text) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

std::string appleScriptStringLiteral(std::string_view text) {
    std::string literal = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') {
            literal += '\\';
        }
        literal += c;
    }
    return literal + "\"";
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

// X clients fall back to ~/.Xauthority, which is another file for the super-user.
std::optional<std::string> xAuthority() {
    if (auto variable = environmentValue("XAUTHORITY")) {
        return variable;
    }
    auto home = foundation::HomeDirectory::environmentFirst();
    if (!environmentValue("DISPLAY") || !home) {
        return std::nullopt;
    }
    auto file = std::filesystem::path(*home) / ".Xauthority";
    std::error_code error;
    return std::filesystem::exists(file, error) ? std::optional(file.string()) : std::nullopt;
}

std::string randomToken() {
    std::random_device source;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        std::array<char, 9> word{};
        std::snprintf(word.data(), word.size(), "%08x", source());
        token += word.data();
    }
    return token;
}

// Reads what the pkexec side writes until the token's line arrives (true) or the pipe closes
// (false). pkexec and its agent may write lines of their own before the copy starts.
bool awaitToken(int descriptor, const std::string& token) {
    const std::string line = token + "\n";
    std::string seen;
    std::array<char, 512> buffer{};
    while (true) {
        auto count = ::read(descriptor, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        seen.append(buffer.data(), static_cast<std::size_t>(count));
        if (seen.find(line) != std::string::npos) {
            return true;
        }
        // Only a possible start of the line needs keeping.
        if (seen.size() > line.size()) {
            seen.erase(0, seen.size() - line.size());
        }
    }
}

void discardOutput() {
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        ::close(null);
    }
}

} // namespace

std::string PrivilegedRelaunch::appleScriptSource() const {
    auto command = singleQuotedShellWord(programName_) + " > /dev/null 2>&1 &";
    return "do shell script " + appleScriptStringLiteral(command) +
           " with administrator privileges";
}

std::optional<std::vector<std::string>>
PrivilegedRelaunch::pkexecArguments(const std::string& executablePath, const std::string& token) {
    std::filesystem::path executable(executablePath);
    auto name = executable.filename().string();
    if (name.find('=') != std::string::npos) {
        return std::nullopt;
    }
    std::vector<std::string> arguments{"/usr/bin/env"};
    // env takes every word with "=" for a setting; a folder with "=" is reached by changing to it.
    bool folderHasEquals = executablePath.find('=') != std::string::npos;
    if (folderHasEquals) {
        arguments.insert(arguments.end(), {"-C", executable.parent_path().string()});
    }
    arguments.push_back(std::string(tokenVariable) + "=" + token);
    for (const char* variable : displayVariables) {
        auto value =
            std::string_view(variable) == "XAUTHORITY" ? xAuthority() : environmentValue(variable);
        if (value) {
            arguments.push_back(std::string(variable) + "=" + *value);
        }
    }
    arguments.push_back(folderHasEquals ? "./" + name : executablePath);
    return arguments;
}

bool PrivilegedRelaunch::run(const std::string& executablePath) {
    auto token = randomToken();
    auto arguments = pkexecArguments(executablePath, token);
    if (!arguments) {
        return false;
    }
    std::vector<char*> argv{const_cast<char*>("pkexec")};
    for (auto& argument : *arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    Pipe report;
    SpawnActions actions;
    actions.duplicate(report.writeEnd(), STDOUT_FILENO);
    actions.openNull(STDERR_FILENO);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "pkexec", actions.get(), nullptr, argv.data(), environ) != 0) {
        return false;
    }
    report.closeWrite();
    if (awaitToken(report.readEnd(), token)) {
        // The copy is pkexec's process now and carries on after this one ends.
        return true;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

bool PrivilegedRelaunch::confirmStartedCopy() {
    auto token = environmentValue(tokenVariable);
    if (!token) {
        return false;
    }
    unsetenv(tokenVariable);
    auto line = *token + "\n";
    // The starting process may already be gone; that must not end the copy.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    [[maybe_unused]] auto written = ::write(STDOUT_FILENO, line.data(), line.size());
    sigaction(SIGPIPE, &previous, nullptr);
    discardOutput();
    return true;
}

} // namespace platform::appkit
