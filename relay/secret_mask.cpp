#include "relay/secret_mask.h"

#include <vector>

namespace korvane::relay {

namespace {

bool isBreak(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

std::string SecretMask::feed(std::string_view text) {
    if (_secret.empty()) {
        return std::string(text);
    }
    _pending.append(text);
    std::string shown;
    std::string squeezed;         // _pending without its line breaks
    std::vector<std::size_t> at;  // where each character of `squeezed` stands in _pending
    for (;;) {
        squeezed.clear();
        at.clear();
        for (std::size_t i = 0; i < _pending.size(); ++i) {
            if (!isBreak(_pending[i])) {
                squeezed += _pending[i];
                at.push_back(i);
            }
        }
        const std::size_t found = squeezed.find(_secret);
        if (found != std::string::npos) {
            shown.append(_pending, 0, at[found]);
            shown += MASK;
            _pending.erase(0, at[found + _secret.size() - 1] + 1);
            continue;
        }
        // The longest end of the text that the secret starts with waits for what follows.
        std::size_t held = std::min(_secret.size() - 1, squeezed.size());
        while (held > 0 && squeezed.compare(squeezed.size() - held, held, _secret, 0, held) != 0) {
            --held;
        }
        const std::size_t keep = held > 0 ? at[squeezed.size() - held] : _pending.size();
        shown.append(_pending, 0, keep);
        _pending.erase(0, keep);
        return shown;
    }
}

std::string SecretMask::flush() {
    std::string held;
    held.swap(_pending);
    std::size_t characters = 0;
    for (char c : held) {
        characters += isBreak(c) ? 0 : 1;
    }
    if (characters < MASKED_PREFIX) {
        return held;
    }
    std::string shown(MASK);
    for (char c : held) {
        if (isBreak(c)) {
            shown += c;
        }
    }
    return shown;
}

}  // namespace korvane::relay
