#pragma once

#include <cstdio>
#include <istream>
#include <optional>
#include <string>

namespace sitewalk {

// `sitewalk cell`: the token of the cell holding a latitude/longitude, read as float as the app
// holds them. With coordinates it prints one token; without, it reads "lat lon [level]" lines from
// `in` and prints one token per good line; a bad line, or one longer than 4096 bytes, is reported
// on `err` by its number and skipped. A position outside +-90 / +-180 gets the token of the point
// at those angles and a warning on `err`. Standard input is read in blocks, and the tokens are
// written out whenever no more input is waiting. Returns the exit status: 0, or 2 when any input
// was bad or could not be read.
int RunCellCommand(const std::optional<std::string>& latitude,
                   const std::optional<std::string>& longitude, int level, std::istream& in,
                   std::FILE* out, std::FILE* err);

}  // namespace sitewalk
