#pragma once

#include <string>
#include <string_view>

namespace korvane::relay {

// Shows a stream of text with every occurrence of a secret (an account password a server
// may echo back) replaced by asterisks, even when the secret arrives in pieces: the relay
// cuts the server's text at each read and ends every piece with a line feed, so "SECR"
// from one read and "ET123" from the next must still be caught. Line breaks inside a
// match are passed over, and text that could be the start of the secret is held back
// until what follows settles it; flush() gives what is held when the stream goes quiet.
class SecretMask {
public:
    static constexpr std::string_view MASK = "********";
    // A held-back start of the secret at least this long is masked at flush(); shorter
    // ones are shown (two characters tell next to nothing and are common text).
    static constexpr std::size_t MASKED_PREFIX = 3;

    explicit SecretMask(std::string secret = {}) : _secret(std::move(secret)) {}

    // The part of what is held back and `text` that can be shown now.
    std::string feed(std::string_view text);
    // What is held back, shown as it stands: a start of the secret of MASKED_PREFIX
    // characters or more is masked.
    std::string flush();
    bool holding() const { return !_pending.empty(); }

private:
    std::string _secret;
    std::string _pending;
};

}  // namespace korvane::relay
