#include "LauncherBundle.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A stand-in pkexec on PATH. The launches run as an ordinary user: a test running as the
// super-user drops to uid 65534 with setpriv, since the super-user never asks for privileges.
// This process adopts what a launch leaves behind, so it can wait for the privileged copy.
class PrivilegedLaunch : public LauncherBundle {
protected:
    void SetUp() override {
        LauncherBundle::SetUp();
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        tools_ = root_ / "tools";
        std::filesystem::create_directories(tools_);
        setenv("PATH", (tools_.string() + ":/usr/bin:/bin").c_str(), 1);
        // The ordinary user's launches write their records here.
        std::filesystem::permissions(root_, std::filesystem::perms::all);
        writeInfo(basicEntries() + "<key>JVMRunPrivileged</key><false/>");
    }

    // Records its arguments (one invocation per block, ended by "--") and exits with status.
    void addRefusingPkexec(int status) { addPkexec("exit " + std::to_string(status)); }

    // Runs the request as pkexec does once the user agreed: in place of itself, in a cleared
    // environment; the copy's launch is recorded in copy.json and ends with copyResult.
    void addAgreeingPkexec(int copyResult) {
        addPkexec("exec /usr/bin/env -i PATH=/usr/bin:/bin KETRIX_TEST_RECORD='" +
                  copyRecordPath().string() + "' KETRIX_TEST_RESULT=" + std::to_string(copyResult) +
                  " LD_PRELOAD=\"$LD_PRELOAD\" NSS_WRAPPER_PASSWD=\"$NSS_WRAPPER_PASSWD\""
                  " NSS_WRAPPER_GROUP=\"$NSS_WRAPPER_GROUP\" \"$@\"");
    }

    void addPkexec(const std::string& action) {
        std::ofstream(tools_ / "pkexec") << "#!/bin/sh\n{ printf '%s\\n' \"$@\"; echo --; } >> '"
                                         << pkexecArgumentsPath().string() << "'\n"
                                         << action << "\n";
        std::filesystem::permissions(tools_ / "pkexec", std::filesystem::perms::owner_all |
                                                            std::filesystem::perms::group_exec |
                                                            std::filesystem::perms::others_exec |
                                                            std::filesystem::perms::others_read);
    }

    Run runAsOrdinaryUser(const std::vector<std::string>& arguments) {
        if (getuid() != 0) {
            return run(arguments);
        }
        std::filesystem::remove(recordPath());
        std::vector<std::string> command{"--reuid=65534", "--regid=65534", "--clear-groups",
                                         executable().string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        auto termination = platform::appkit::Task::run("setpriv", command);
        return {termination.status, termination.standardOutput, termination.standardError};
    }

    // The status of the copy, once it has ended.
    static int copyStatus() {
        int status = 0;
        EXPECT_GT(waitpid(-1, &status, 0), 0) << "no copy was left running";
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::vector<std::string>> pkexecInvocations() const {
        std::vector<std::vector<std::string>> invocations(1);
        std::ifstream stream(pkexecArgumentsPath());
        for (std::string line; std::getline(stream, line);) {
            if (line == "--") {
                invocations.emplace_back();
            } else {
                invocations.back().push_back(line);
            }
        }
        invocations.pop_back();
        return invocations;
    }

    std::optional<nlohmann::json> copyRecord() const {
        std::ifstream stream(copyRecordPath());
        return stream ? std::optional(nlohmann::json::parse(stream)) : std::nullopt;
    }

    std::filesystem::path pkexecArgumentsPath() const { return root_ / "pkexec.args"; }
    std::filesystem::path copyRecordPath() const { return root_ / "copy.json"; }

    std::filesystem::path tools_;
};

TEST_F(PrivilegedLaunch, SuperUserLaunchesWithoutAskingAgain) {
    if (getuid() != 0) {
        GTEST_SKIP() << "needs to run as the super-user";
    }
    addRefusingPkexec(0);
    ASSERT_EQ(run({}).status, 0);
    EXPECT_TRUE(record());
    EXPECT_TRUE(pkexecInvocations().empty());
}

TEST_F(PrivilegedLaunch, RefusedOrFailedRequestContinuesUnprivileged) {
    for (int status : {126, 127}) {
        std::filesystem::remove(pkexecArgumentsPath());
        addRefusingPkexec(status);
        auto result = runAsOrdinaryUser({"-verbose"});
        ASSERT_EQ(result.status, 0) << result.standardError;
        EXPECT_TRUE(record()) << status << ": a refusal continues unprivileged";
        EXPECT_EQ(pkexecInvocations().size(), 1u);
        EXPECT_NE(
            result.standardOutput.find("script: do shell script \"'" + executable().string() +
                                       "' > /dev/null 2>&1 &\" with administrator privileges"),
            std::string::npos);
    }
}

// The copy ends with 126, pkexec's status for a refusal: it must still be the only launch.
TEST_F(PrivilegedLaunch, CopyRunsOnceWithTheUsersDisplay) {
    setenv("DISPLAY", ":42", 1);
    setenv("XAUTHORITY", (root_ / "x auth").c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-9", 1);
    setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    addAgreeingPkexec(126);
    auto result = runAsOrdinaryUser({"an argument"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    EXPECT_EQ(copyStatus(), 126);
    EXPECT_FALSE(record()) << "the first process must not launch as well";

    auto invocations = pkexecInvocations();
    ASSERT_EQ(invocations.size(), 1u) << "the copy must not ask again";
    EXPECT_EQ(invocations[0].front(), "/usr/bin/env");
    EXPECT_EQ(invocations[0].back(), executable().string()) << "the copy gets no arguments";

    auto copy = copyRecord();
    ASSERT_TRUE(copy);
    auto environment = (*copy)["env"];
    EXPECT_EQ(environment["DISPLAY"], ":42");
    EXPECT_EQ(environment["XAUTHORITY"], (root_ / "x auth").string());
    EXPECT_EQ(environment["WAYLAND_DISPLAY"], "wayland-9");
    EXPECT_EQ(environment["XDG_RUNTIME_DIR"], (root_ / "run").string());
    EXPECT_FALSE(environment.contains("PRIVILEGED_RELAUNCH_TOKEN"));
    auto vector = (*copy)["argv"].get<std::vector<std::string>>();
    EXPECT_EQ(vector.back(), "demo.Main");
}

} // namespace
