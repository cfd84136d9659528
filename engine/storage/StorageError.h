#pragma once

#include <stdexcept>

namespace pa {

/// Raised when a store cannot be opened or a read or write of it fails; the message names the
/// file, the operation and the underlying reason.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Raised when another connection held the store's lock for longer than the call may wait;
/// nothing was changed, and the same call can succeed once the lock is released.
class StorageBusy : public StorageError {
public:
    using StorageError::StorageError;
};

} // namespace pa
