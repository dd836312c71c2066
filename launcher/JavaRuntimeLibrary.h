#pragma once

#include <optional>
#include <string>

namespace ketrix {

// A Java runtime's launcher library, opened by path, and its entry point.
class JavaRuntimeLibrary {
public:
    using LaunchFunction = int (*)(int argc, char** argv, int jargc, const char** jargv,
                                   int appclassc, const char** appclassv, const char* fullversion,
                                   const char* dotversion, const char* pname, const char* lname,
                                   unsigned char javaargs, unsigned char cpwildcard,
                                   unsigned char javaw, int ergo);

    // Nothing when there is no path, the library does not load or it has no JLI_Launch. The
    // library stays loaded for the life of the process: the runtime runs from it.
    static std::optional<JavaRuntimeLibrary> open(const std::optional<std::string>& path);

    // Hands the argument vector to the runtime, which returns when the application has ended.
    int launch(int argc, char** argv) const;

private:
    explicit JavaRuntimeLibrary(LaunchFunction entry) : entry_(entry) {}

    LaunchFunction entry_;
};

} // namespace ketrix
