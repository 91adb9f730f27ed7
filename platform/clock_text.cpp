/*
 * Formats a time, by default the current one, as local date and time.
 */
#include "platform/clock_text.h"

namespace platform {

std::string dateTimeText() {
    return dateTimeText(std::time(nullptr));
}

std::string dateTimeText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char buf[32];
    // A four-digit year gives 19 characters.
    std::size_t n = std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &local);
    return std::string(buf, n);
}

}  // namespace platform
