#pragma once

#include <cstdio>
#include <istream>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace sitewalk {

// The options of `cell` as typed.
struct CellArguments {
  std::optional<std::string> latitude;
  std::optional<std::string> longitude;
  std::string level = "17";
};

// Declares `cell` on `app` with its positionals and --level. Returns the subcommand.
CLI::App* AddCellCommand(CLI::App& app, CellArguments& arguments);

// Checks the level and that both coordinates or neither are given, then answers as AnswerCells on
// standard input and output; the exit status, kUsageError with one line for bad arguments.
int RunCellCommand(const CellArguments& arguments);

// `sitewalk cell`: the token of the cell holding a latitude/longitude, read as float as the app
// holds them. With coordinates it prints one token; without, it reads "lat lon [level]" lines from
// `in` and prints one token per good line; a bad line, or one longer than 4096 bytes, is reported
// on `err` by its number and skipped. A position outside +-90 / +-180 gets the token of the point
// at those angles and a warning on `err`. Standard input is read in blocks, and the tokens are
// written out whenever no more input is waiting. Returns the exit status: 0, or 2 when any input
// was bad or could not be read.
int AnswerCells(const std::optional<std::string>& latitude,
                const std::optional<std::string>& longitude, int level, std::istream& in,
                std::FILE* out, std::FILE* err);

}  // namespace sitewalk
