// Prints what the process's desktop says of appearance and user defaults, one line each:
//   system <name>        the effective appearance
//   forced <name>        after this application asked for the vibrant dark one
//   unknown <name>       after it asked for a name that does not exist
//   followed <name>      after it asked for none again
//   <key> <text|-> <integer>   for every key given
#include "platform/desktop/Desktop.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using namespace platform::desktop;
    Desktop& desktop = Desktop::shared();
    auto print = [&](const char* label) {
        std::printf("%s %s\n", label, desktop.effectiveAppearanceName().value_or("-").c_str());
    };
    print("system");
    desktop.setAppearanceNamed("NSAppearanceNameVibrantDark");
    print("forced");
    desktop.setAppearanceNamed("NSAppearanceNameNoSuchThing");
    print("unknown");
    desktop.setAppearanceNamed("NSAppearanceNameDarkAqua");
    desktop.setAppearanceNamed(std::nullopt);
    print("followed");
    for (int i = 1; i < argc; ++i) {
        const UserDefaults& defaults = desktop.userDefaults();
        std::printf("%s %s %lld\n", argv[i], defaults.stringForKey(argv[i]).value_or("-").c_str(),
                    static_cast<long long>(defaults.integerForKey(argv[i])));
    }
    return 0;
}
