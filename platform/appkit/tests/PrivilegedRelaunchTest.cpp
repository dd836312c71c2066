/*
 * Tests the script text, the argument list for pkexec, and real launches in which a script plays
 * pkexec and a probe program plays the relaunched copy. The launch tests talk to the probe through
 * files in a temporary folder: it logs its start in "runs" and then waits on the FIFO "release",
 * so a test can look at a copy that is still alive before letting it end.
 */
#include "platform/appkit/PrivilegedRelaunch.h"

#include "FakeProgramFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::appkit::PrivilegedRelaunch;
using Strings = std::vector<std::string>;

namespace {

// Two layers of quoting apply in turn. For the shell, 'd' becomes '\''d'\'' inside the
// single-quoted word; the script string then doubles each backslash and escapes double quotes,
// giving '\\''d'\\''. The $ needs nothing, as single quotes keep it literal.
TEST(PrivilegedRelaunchScript, QuotesTheProgramAsOneLiteralShellWord) {
    const std::pair<std::string, std::string> cases[] = {
        {"/Applications/App.app/Contents/MacOS/ketrix",
         R"(do shell script "'/Applications/App.app/Contents/MacOS/ketrix' > /dev/null 2>&1 &" with administrator privileges)"},
        {R"(/tmp/a "b" $c 'd' \e/ketrix)",
         R"(do shell script "'/tmp/a \"b\" $c '\\''d'\\'' \\e/ketrix' > /dev/null 2>&1 &" with administrator privileges)"},
    };
    for (const auto& [program, script] : cases) {
        EXPECT_EQ(PrivilegedRelaunch(program).appleScriptSource(), script);
    }
}

// Sets the display variables of a test and restores them afterwards.
class DisplayEnvironment : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from an empty one, so that TearDown() can unset it
            // again.
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value)
                                                       : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }

    // HOME belongs here because the .Xauthority fallback is looked up below it.
    static constexpr const char* names[] = {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY",
                                            "XDG_RUNTIME_DIR", "HOME"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

using PrivilegedRelaunchArguments = DisplayEnvironment;

TEST_F(PrivilegedRelaunchArguments, HandTheUserDisplayToEnvWithoutAShell) {
    setenv("DISPLAY", ":5", 1);
    setenv("XAUTHORITY", "/run/user/5/auth file", 1);
    setenv("XDG_RUNTIME_DIR", "/run/user/5", 1);
    setenv("WAYLAND_DISPLAY", "", 1); // empty counts as unset
    EXPECT_EQ(PrivilegedRelaunch::pkexecArguments("/opt/my app/it's $x", "t0k"),
              (Strings{"/usr/bin/env", "PRIVILEGED_RELAUNCH_TOKEN=t0k", "DISPLAY=:5",
                       "XAUTHORITY=/run/user/5/auth file", "XDG_RUNTIME_DIR=/run/user/5",
                       "/opt/my app/it's $x"}));

    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    unsetenv("DISPLAY");
    unsetenv("XAUTHORITY");
    // The "=" is in the folder, so env changes into /opt/a=b first and gets ./ketrix, which holds
    // none.
    EXPECT_EQ(PrivilegedRelaunch::pkexecArguments("/opt/a=b/ketrix", "t"),
              (Strings{"/usr/bin/env", "-C", "/opt/a=b", "PRIVILEGED_RELAUNCH_TOKEN=t",
                       "WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=/run/user/5", "./ketrix"}))
        << "env would take a path with \"=\" for a setting";
    // Here the file name itself holds the "=", and changing the folder cannot remove it.
    EXPECT_FALSE(PrivilegedRelaunch::pkexecArguments("/opt/a/ke=trix", "t"));
}

TEST_F(PrivilegedRelaunchArguments, XAuthorityFallsBackToTheUsersFile) {
    FakeProgramFolder home;
    setenv("HOME", home.folder().c_str(), 1);
    setenv("DISPLAY", ":1", 1);
    auto arguments = *PrivilegedRelaunch::pkexecArguments("/bin/app", "t");
    // The four are env, the token, DISPLAY and the program; once the file exists, XAUTHORITY takes
    // index 3 and the program moves behind it.
    EXPECT_EQ(arguments.size(), 4u) << "no file, no setting";
    std::ofstream(home.folder() / ".Xauthority");
    arguments = *PrivilegedRelaunch::pkexecArguments("/bin/app", "t");
    EXPECT_EQ(arguments.at(3), "XAUTHORITY=" + (home.folder() / ".Xauthority").string());
}

// A stand-in pkexec on PATH and the probe program as what it starts.
class PrivilegedRelaunchRun : public DisplayEnvironment {
protected:
    void SetUp() override {
        DisplayEnvironment::SetUp();
        // Created after the variables are saved and destroyed before they are restored; its own
        // lifetime covers PATH.
        programs_.emplace();
        setenv("PROBE_FOLDER", programs_->folder().c_str(), 1);
        // The FIFO must exist before a copy starts, as the probe opens it before confirming.
        ASSERT_EQ(mkfifo(path("release").c_str(), 0600), 0);
    }
    void TearDown() override {
        programs_.reset();
        DisplayEnvironment::TearDown();
    }

    // A pkexec that records its arguments and then runs them as given, as pkexec does after the
    // user agreed; it writes a line of its own first, as an authentication agent may.
    void addAgreeingPkexec() {
        // The extra line reaches the output ahead of the copy's report and must not be mistaken
        // for it. exec keeps the process id, so the copy can be waited for as a direct child.
        programs_->addScript("pkexec", "printf '%s\\n' \"$@\" > '" + path("pkexec.args") +
                                           "'\necho '==== AUTHENTICATION COMPLETE ===='\n"
                                           "exec \"$@\"");
    }

    std::string path(const std::string& name) const {
        return (programs_->folder() / name).string();
    }

    // A missing file reads as "", which means that no copy has run.
    std::string runs() const {
        std::ifstream stream(path("runs"));
        return std::string(std::istreambuf_iterator<char>(stream), {});
    }

    // Lets the waiting copy end and collects its status (the copy is this process's child: the
    // stand-in pkexec became it).
    int releaseCopy() const {
        // Opening a FIFO for writing without blocking fails when nobody has it open for reading,
        // so a copy that has already ended shows up as a failed check and not as a hang.
        int release = ::open(path("release").c_str(), O_WRONLY | O_NONBLOCK);
        EXPECT_GE(release, 0) << "the copy no longer waits: " << std::strerror(errno);
        if (release >= 0) {
            EXPECT_EQ(::write(release, "x", 1), 1);
            ::close(release);
        }
        int status = 0;
        // run() gives out no process id, so this takes whichever child ends.
        EXPECT_GT(waitpid(-1, &status, 0), 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::optional<FakeProgramFolder> programs_;
};

TEST_F(PrivilegedRelaunchRun, RefusalOrFailureOfPkexecStartsNoCopy) {
    for (int status : {126, 127, 1}) {
        programs_->addScript("pkexec", "exit " + std::to_string(status));
        EXPECT_FALSE(PrivilegedRelaunch::run(APPKIT_COPY_PROBE)) << status;
    }
    EXPECT_EQ(runs(), "");
}

TEST_F(PrivilegedRelaunchRun, MissingPkexecIsARefusal) {
    // PATH holds just the empty temporary folder, so no installed pkexec can be found.
    EXPECT_FALSE(PrivilegedRelaunch::run(APPKIT_COPY_PROBE));
}

// The copy still runs (waiting for release) when run() returns, and its own status of 126 or 127
// (pkexec's codes for a refusal) changes nothing.
TEST_F(PrivilegedRelaunchRun, ReturnsOnceTheCopyRunsWhateverItsStatus) {
    setenv("DISPLAY", ":7", 1);
    addAgreeingPkexec();
    for (int status : {126, 127}) {
        setenv("PROBE_STATUS", std::to_string(status).c_str(), 1);
        EXPECT_TRUE(PrivilegedRelaunch::run(APPKIT_COPY_PROBE)) << status;
        // Can be read at once, because the probe writes its line before it confirms.
        EXPECT_EQ(runs(), "ran\n");
        EXPECT_EQ(releaseCopy(), status);
        // The probe appends, so without this the second round would read two lines.
        std::filesystem::remove(path("runs"));
    }
    std::ifstream arguments(path("pkexec.args"));
    Strings lines;
    for (std::string line; std::getline(arguments, line);) {
        lines.push_back(line);
    }
    // Each call overwrites pkexec.args, so these are the arguments of the last one. HOME is unset,
    // hence no XAUTHORITY entry.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "/usr/bin/env");
    EXPECT_TRUE(lines[1].starts_with("PRIVILEGED_RELAUNCH_TOKEN="));
    EXPECT_EQ(lines[2], "DISPLAY=:7");
    EXPECT_EQ(lines[3], APPKIT_COPY_PROBE);
}

TEST(PrivilegedRelaunchCopy, OnlyAStartedCopyConfirms) {
    unsetenv("PRIVILEGED_RELAUNCH_TOKEN");
    EXPECT_FALSE(PrivilegedRelaunch::confirmStartedCopy());
}

} // namespace
