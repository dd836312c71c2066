/*
 * Hands the command line and AppDelegate's class name to UIApplicationMain, whose result becomes
 * the exit status.
 */
#include "Tavello/AppDelegate.h"
#include "platform/uikit/ClassRegistry.h"
#include "platform/uikit/UIApplicationMain.h"

#include <optional>

int main(int argc, char** argv) {
    using namespace platform::uikit;
    return UIApplicationMain(argc, argv, std::nullopt, NSStringFromClass<tavello::AppDelegate>());
}
