#pragma once
// The current local date and time as text in the general form "MM/dd/yyyy HH:mm:ss".

#include <ctime>
#include <string>

namespace platform {

std::string dateTimeText();
std::string dateTimeText(std::time_t when);

}  // namespace platform
