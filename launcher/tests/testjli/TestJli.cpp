// A stand-in for a Java runtime's launcher library: records what JLI_Launch receives as JSON in
// the file named by KETRIX_TEST_RECORD and returns KETRIX_TEST_RESULT. With KETRIX_TEST_REEXEC
// set it first executes the process again with the same vector, as a runtime does when it must
// change the library path.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

extern char** environ;

namespace {

// A null array gives an empty list whatever the count says; the count is recorded separately, so a
// mismatch stays visible.
nlohmann::json strings(int count, const char* const* values) {
    auto list = nlohmann::json::array();
    for (int i = 0; i < count && values != nullptr; ++i) {
        list.push_back(values[i]);
    }
    return list;
}

nlohmann::json environment() {
    auto variables = nlohmann::json::object();
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text(*entry);
        // Only the first "=" separates, so "A=b=c" becomes A with the value "b=c". An entry
        // without one becomes a name with an empty value.
        auto equals = text.find('=');
        variables[text.substr(0, equals)] =
            equals == std::string::npos ? "" : text.substr(equals + 1);
    }
    return variables;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
JLI_Launch(int argc, char** argv, int jargc, const char** jargv, int appclassc,
           const char** appclassv, const char* fullversion, const char* dotversion,
           const char* pname, const char* lname, unsigned char javaargs, unsigned char cpwildcard,
           unsigned char javaw, int ergo) {
    const char* recordPath = std::getenv("KETRIX_TEST_RECORD");
    // The second variable marks the process as already executed again; without it the new image
    // would repeat this step forever.
    if (std::getenv("KETRIX_TEST_REEXEC") != nullptr &&
        std::getenv("KETRIX_TEST_REEXECUTED") == nullptr) {
        // Executing keeps the process id, so this value equals the recorded "pid" when the same
        // process carried on.
        setenv("KETRIX_TEST_REEXECUTED", std::to_string(getpid()).c_str(), 1);
        // On success this does not return, so 99 reports that it failed.
        execv("/proc/self/exe", argv);
        return 99;
    }
    nlohmann::json record{
        {"argc", argc},
        {"argv", strings(argc, argv)},
        {"argvTerminated", argv[argc] == nullptr},
        {"jargc", jargc},
        {"jargv", strings(jargc, jargv)},
        {"appclassc", appclassc},
        {"appclassv", strings(appclassc, appclassv)},
        {"fullversion", fullversion},
        {"dotversion", dotversion},
        {"pname", pname},
        {"lname", lname},
        {"javaargs", javaargs != 0},
        {"cpwildcard", cpwildcard != 0},
        {"javaw", javaw != 0},
        {"ergo", ergo},
        {"pid", getpid()},
        {"cwd", std::filesystem::current_path().string()},
        {"env", environment()},
    };
    if (recordPath != nullptr) {
        // Arguments and environment values may hold bytes that are not UTF-8, on which dump throws
        // by default; replacing them keeps the record readable.
        std::ofstream(recordPath) << record.dump(2, ' ', false,
                                                 nlohmann::json::error_handler_t::replace);
    }
    const char* result = std::getenv("KETRIX_TEST_RESULT");
    return result != nullptr ? std::atoi(result) : 0;
}
