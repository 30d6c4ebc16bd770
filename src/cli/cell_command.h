#pragma once

#include <cstdio>
#include <istream>
#include <optional>
#include <string>

namespace sitewalk {

// `sitewalk cell`: the token of the cell holding a latitude/longitude, read as float as the app
// holds them. With coordinates it prints one token; without, it reads "lat lon [level]" lines from
// `in` and prints one token per good line; a bad line is reported on `err` by its number and
// skipped. Returns the exit status: 0, or 2 when any input was bad.
int RunCellCommand(const std::optional<std::string>& latitude,
                   const std::optional<std::string>& longitude, int level, std::istream& in,
                   std::FILE* out, std::FILE* err);

}  // namespace sitewalk
