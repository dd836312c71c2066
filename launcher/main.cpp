#include "launcher/JavaRuntimeLibrary.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherState.h"
#include "launcher/ReexecGuard.h"
#include "launcher/StandaloneUsage.h"
#include "platform/appkit/CriticalAlert.h"
#include "platform/foundation/ObjCException.h"

#include <exception>
#include <string>

namespace {

// After the runtime executed this process again, the arguments are its own vector already.
int continueLaunch(const std::string& libraryPath, int argc, char* argv[]) {
    auto runtime = ketrix::JavaRuntimeLibrary::open(libraryPath);
    if (!runtime) {
        throw platform::ObjCException("JavaLaunchError",
                                      "The Java runtime library " + libraryPath +
                                          " could not be loaded again after a restart.");
    }
    return runtime->launch(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    if (auto status = ketrix::answerOutsideBundle(argc, argv)) {
        return *status;
    }
    try {
        if (auto libraryPath = ketrix::ReexecGuard::continuedLaunchLibrary()) {
            return continueLaunch(*libraryPath, argc, argv);
        }
        if (argc > 1 && ketrix::launchCount == 0) {
            ketrix::progargc = argc - 1;
            ketrix::progargv = argv + 1;
        }
        // Scripts and service managers learn from the status whether the Java program failed.
        return ketrix::launch(argv[0], ketrix::progargc, ketrix::progargv);
    } catch (const platform::ObjCException& exception) {
        platform::appkit::CriticalAlert(exception.reason()).runModal();
        return 1;
    } catch (const std::exception& exception) {
        // Not a launch error the designs name, but the user must still learn why nothing started.
        platform::appkit::CriticalAlert(std::string("The application could not be launched: ") +
                                        exception.what())
            .runModal();
        return 1;
    }
}
