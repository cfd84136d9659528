#pragma once

#include "app/CommandLine.h"

#include <string>
#include <string_view>
#include <vector>

namespace pa::app {

/// One option of the command line, described once: the parser applies it, `--help` lists it and
/// the README's option table shows the same words.
struct OptionInfo {
    std::string_view name;  // "--scene"
    std::string_view value; // what follows it ("NAME|INDEX"); empty for a switch
    std::string_view help;  // one paragraph; `code` marks file names and values
    bool editOnly = false;  // only after `arcade edit`
    /// Takes the value (empty for a switch) into options; false with error set when it is bad.
    bool (*apply)(Options& options, const std::string& value, std::string& error) = nullptr;
};

/// Every option, in the order --help and the README list them.
const std::vector<OptionInfo>& OptionTable();

/// The README's option table (Markdown) made from OptionTable().
std::string OptionTableMarkdown();

/// The options part of --help made from OptionTable(), wrapped to width columns.
std::string OptionTableHelp(std::size_t width = 100);

} // namespace pa::app
