#include "platform/foundation/Calendar.h"

#include <ctime>

namespace platform::foundation {

int Calendar::currentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

} // namespace platform::foundation
