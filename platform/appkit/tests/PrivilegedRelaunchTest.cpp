#include "platform/appkit/PrivilegedRelaunch.h"

#include "FakeProgramFolder.h"

#include <gtest/gtest.h>

using platform::appkit::PrivilegedRelaunch;

namespace {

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

TEST(PrivilegedRelaunchRun, PassesThePathAsOneArgumentAndReadsPkexecStatus) {
    const std::pair<int, bool> cases[] = {{0, true}, {1, true}, {126, false}, {127, false}};
    for (const auto& [status, started] : cases) {
        FakeProgramFolder programs;
        programs.add("pkexec", status);
        EXPECT_EQ(PrivilegedRelaunch::run("/tmp/my app/it's $x"), started) << status;
        EXPECT_EQ(programs.arguments("pkexec"), "/tmp/my app/it's $x\n");
    }
}

TEST(PrivilegedRelaunchRun, MissingPkexecIsARefusal) {
    FakeProgramFolder programs;
    EXPECT_FALSE(PrivilegedRelaunch::run("/bin/true"));
}

} // namespace
