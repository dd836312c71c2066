#pragma once

#include "testsupport/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A temporary folder on PATH holding shell scripts that stand in for desktop programs; each
// script records its arguments, one per line, in <folder>/<name>.args.
class FakeProgramFolder {
public:
    FakeProgramFolder() {
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
        setenv("PATH", folder_.c_str(), 1);
    }
    ~FakeProgramFolder() { setenv("PATH", savedPath_.c_str(), 1); }
    FakeProgramFolder(const FakeProgramFolder&) = delete;
    FakeProgramFolder& operator=(const FakeProgramFolder&) = delete;

    // A program that records its arguments (and its standard input in <name>.input) and exits
    // with exitStatus.
    void add(const std::string& name, int exitStatus = 0) {
        auto script = folder_ / name;
        std::ofstream(script) << "#!/bin/sh\n"
                              << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (folder_ / (name + ".args")).string() << "'\n"
                              << "/bin/cat > '" << (folder_ / (name + ".input")).string() << "'\n"
                              << "exit " << exitStatus << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // A program made of this shell script body.
    void addScript(const std::string& name, const std::string& body) {
        auto script = folder_ / name;
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    const std::filesystem::path& folder() const { return folder_; }

    bool ran(const std::string& name) const {
        return std::filesystem::exists(folder_ / (name + ".args"));
    }
    std::string arguments(const std::string& name) const { return read(name + ".args"); }
    std::string input(const std::string& name) const { return read(name + ".input"); }

private:
    std::string read(const std::string& file) const {
        std::ifstream stream(folder_ / file);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    testsupport::TemporaryFolder temporary_{"fake-programs"};

    std::filesystem::path folder_ = temporary_.path();
    std::string savedPath_;
};
