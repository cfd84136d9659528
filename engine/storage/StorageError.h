#pragma once

#include <stdexcept>

namespace pa {

/// Raised when a store cannot be opened or a read or write of it fails; the message names the
/// file, the operation and the underlying reason.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace pa
