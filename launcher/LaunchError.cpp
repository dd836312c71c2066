/*
 * Builds the text of launch errors and throws them: raiseLaunchError looks up and fills the
 * message, then passes it to raiseLaunchErrorWithMessage, which does the throwing.
 */
#include "launcher/LaunchError.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ObjCException.h"
#include "platform/foundation/StringWithFormat.h"

namespace ketrix {

std::string launchErrorMessage(std::string_view key, const std::vector<std::string>& arguments) {
    using platform::foundation::Bundle;
    return platform::foundation::stringWithFormat(Bundle::main().localizedString(key), arguments);
}

// The message is looked up in the main bundle, so launch calls Bundle::setMain before anything
// here can run.
void raiseLaunchError(std::string_view key, const std::vector<std::string>& arguments) {
    raiseLaunchErrorWithMessage(launchErrorMessage(key, arguments));
}

void raiseLaunchErrorWithMessage(std::string message) {
    throw platform::ObjCException("JavaLaunchError", std::move(message));
}

} // namespace ketrix
