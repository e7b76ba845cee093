#pragma once
// The manual page (roff, section 6), written from the same option table that --help prints, so
// the two never disagree. The build runs `merge-defence --manual-page` to make the installed
// page.
#include <string>

namespace CLI {
class App;
}

std::string ManualPage(const CLI::App& commandLine, const std::string& version);
