#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::os {

// Percent-encodes every byte except the unreserved characters (letters, digits, "-._~"),
// so that any text, line feeds, blanks, '&', '#' and '%' included, travels as one query
// value and cannot change the request around it.
std::string percentEncode(std::string_view text);

// Decodes %XX escapes, and '+' as a blank as forms do. Returns nothing for a malformed
// escape (a '%' not followed by two hex digits).
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace korvane::os
