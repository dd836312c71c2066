#include "launcher/LaunchError.h"

#include "launcher/LocalizedFormat.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ObjCException.h"
#include "platform/foundation/StringsTable.h"

namespace ketrix {

std::string launchErrorMessage(std::string_view key, const std::vector<std::string>& arguments) {
    using platform::foundation::Bundle;
    using platform::foundation::StringsTable;
    return stringWithFormat(StringsTable::localizedString(Bundle::main(), key), arguments);
}

void raiseLaunchError(std::string_view key, const std::vector<std::string>& arguments) {
    raiseLaunchErrorWithMessage(launchErrorMessage(key, arguments));
}

void raiseLaunchErrorWithMessage(std::string message) {
    throw platform::ObjCException("JavaLaunchError", std::move(message));
}

} // namespace ketrix
