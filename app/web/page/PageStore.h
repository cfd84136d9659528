#pragma once

#include <string>
#include <vector>

namespace pa::app {

/// Lets the page's store sync (WebStore.pre.js) merge this tab's progress with the one every tab
/// shares: installs Module.paMergeStore(basePath, localPath, sharedPath), which merges the keys
/// of every build in buildIds (StoreMerge.h) and returns the number of keys written into the
/// shared copy, or -1 with the reason on stderr when a copy cannot be read.
void InstallStoreMerge(const std::vector<std::string>& buildIds);

} // namespace pa::app
