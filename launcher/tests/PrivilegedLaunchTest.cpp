#include "LauncherBundle.h"

#include <unistd.h>

namespace {

// A stand-in pkexec on PATH that records its arguments and answers with a chosen status.
class PrivilegedLaunch : public LauncherBundle {
protected:
    void SetUp() override {
        LauncherBundle::SetUp();
        tools_ = root_ / "tools";
        std::filesystem::create_directories(tools_);
        setenv("PATH", (tools_.string() + ":/usr/bin:/bin").c_str(), 1);
    }

    void addPkexec(int status) {
        std::ofstream(tools_ / "pkexec")
            << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (root_ / "pkexec.args").string()
            << "'\nexit " << status << "\n";
        std::filesystem::permissions(tools_ / "pkexec", std::filesystem::perms::owner_all);
    }

    std::filesystem::path tools_;
};

TEST_F(PrivilegedLaunch, SuperUserLaunchesWithoutAskingAgain) {
    if (getuid() != 0) {
        GTEST_SKIP() << "needs to run as the super-user";
    }
    addPkexec(0);
    writeInfo(basicEntries() + "<key>JVMRunPrivileged</key><false/>");
    ASSERT_EQ(run({}).status, 0);
    EXPECT_TRUE(record());
    EXPECT_FALSE(std::filesystem::exists(root_ / "pkexec.args"));
}

TEST_F(PrivilegedLaunch, OrdinaryUserAsksPkexecAndGoesOnWhenRefused) {
    if (getuid() == 0) {
        GTEST_SKIP() << "the super-user never asks for privileges";
    }
    writeInfo(basicEntries() + "<key>JVMRunPrivileged</key><false/>");
    addPkexec(126);
    auto refused = run({"-verbose"});
    ASSERT_EQ(refused.status, 0);
    EXPECT_TRUE(record()) << "a refusal continues unprivileged";
    EXPECT_NE(refused.standardOutput.find("script: do shell script \"'" + executable().string() +
                                          "' > /dev/null 2>&1 &\" with administrator privileges"),
              std::string::npos);

    addPkexec(0);
    ASSERT_EQ(run({}).status, 0);
    EXPECT_FALSE(record()) << "the privileged copy carries on instead";
    std::ifstream arguments(root_ / "pkexec.args");
    std::string text((std::istreambuf_iterator<char>(arguments)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, executable().string() + "\n");
}

} // namespace
