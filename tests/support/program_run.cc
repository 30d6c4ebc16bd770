/*
 * Runs a program through the shell with its standard streams tied to files in a scratch directory,
 * then reads those files back into a ProgramRun. Because the input comes from a file and the
 * outputs go to files, the test process never has to feed and drain pipes at the same time. The
 * scratch directory lives until RunProgram returns, so both outputs are read before it is removed.
 */
#include "program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sitewalk::testing {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// A single quote cannot stand inside single quotes, so it closes them, adds an escaped one and
// reopens: it's becomes 'it'\''s'.
std::string Quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::vector<std::string> ProgramRun::OutLines() const {
  return SplitLines(out);
}
std::vector<std::string> ProgramRun::ErrLines() const {
  return SplitLines(err);
}

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sitewalk-test-XXXXXX").string();
  path_ = mkdtemp(pattern.data()) ? pattern : std::string();
}

// The error_code overload keeps a failed removal from throwing out of the destructor; the path is
// empty when mkdtemp failed.
ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input, int timeoutSeconds) {
  ScratchDirectory scratch;
  std::string in = scratch.path() + "/in", out = scratch.path() + "/out",
              err = scratch.path() + "/err";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // input before the shell opens it.
  std::ofstream(in, std::ios::binary) << input;
  // timeout(1) keeps a hung program from holding up the suite; -k ends one that ignores SIGTERM.
  std::string command = "timeout -k 5 " + std::to_string(timeoutSeconds) + " " + Quote(program);
  for (const std::string& argument : arguments) command += " " + Quote(argument);
  command += " <" + Quote(in) + " >" + Quote(out) + " 2>" + Quote(err);
  int status = std::system(command.c_str());
  ProgramRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

}  // namespace sitewalk::testing
