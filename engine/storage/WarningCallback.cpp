/*
 * Delivers one warning line, testing the callback first because calling an empty std::function
 * throws.
 */
#include "engine/storage/WarningCallback.h"

#include <iostream>

namespace pa {

void SendWarning(const WarningCallback& onWarning, const std::string& line) {
    if (onWarning) {
        onWarning(line);
    } else {
        std::cerr << line << '\n';
    }
}

} // namespace pa
