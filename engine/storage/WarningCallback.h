#pragma once

#include <functional>
#include <string>

namespace pa {

/// Receives one line of text for each problem the storage module recovered from on its own.
using WarningCallback = std::function<void(const std::string&)>;

/// Hands line to onWarning, or writes it to standard error when onWarning is empty, so that no
/// warning is silently lost.
void SendWarning(const WarningCallback& onWarning, const std::string& line);

} // namespace pa
