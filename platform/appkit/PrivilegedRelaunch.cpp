#include "platform/appkit/PrivilegedRelaunch.h"

#include "platform/appkit/Task.h"
#include "platform/foundation/ObjCException.h"

namespace platform::appkit {

namespace {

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

// pkexec's own statuses for a dismissed dialog or a refusal, and for a program it cannot run.
constexpr int pkexecNotAuthorized = 126;
constexpr int pkexecFailed = 127;

} // namespace

std::string PrivilegedRelaunch::appleScriptSource() const {
    auto command = singleQuotedShellWord(programName_) + " > /dev/null 2>&1 &";
    return "do shell script " + appleScriptStringLiteral(command) +
           " with administrator privileges";
}

bool PrivilegedRelaunch::run(const std::string& executablePath) {
    try {
        auto termination = Task::run("pkexec", {executablePath}, Task::Output::Discard);
        return termination.status != pkexecNotAuthorized && termination.status != pkexecFailed;
    } catch (const ObjCException&) {
        return false;
    }
}

} // namespace platform::appkit
