#pragma once

namespace pa {

class Component;

/// Logs, as errors, every required field of c that names nothing and every described check c
/// fails; true when there was any. Scene loading refuses such objects already; this is the guard
/// for objects built in code, which no loader has seen.
bool ReportBrokenDescription(const Component& c);

} // namespace pa
