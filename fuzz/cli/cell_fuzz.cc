// libFuzzer entry: the `cell` command's input. The first byte picks the mode and the default level
// (0..30, as the command line allows); the rest is either standard input of "lat lon [level]"
// lines or, split at its first newline, the two coordinates typed as arguments. Every line that
// holds a word must give exactly one answer, a token on the output or a complaint on the error
// stream, and the status must say whether there was any complaint; warnings of positions beyond
// +-90 / +-180 come beside their token.
#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/cell_command.h"

namespace {

// A stream in memory whose text can be read once it is closed.
class MemoryFile {
 public:
  MemoryFile() : file_(open_memstream(&buffer_, &size_)) {
    if (!file_) std::abort();
  }
  ~MemoryFile() {
    if (file_) std::fclose(file_);
    std::free(buffer_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::FILE* get() const { return file_; }
  std::string_view Close() {
    std::fclose(file_);
    file_ = nullptr;
    return {buffer_, size_};
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "cell_fuzz: %s\n", what);
  std::abort();
}

// Lines that hold a word in the sense of `>>`: something other than white space.
long long LinesWithWords(std::string_view text) {
  long long lines = 0;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string word;
    if (fields >> word) ++lines;
  }
  return lines;
}

// Whether a line of the error stream is a warning: "sitewalk cell: [stdin:N: ]warning: ...". Only
// the start is looked at, as quoted input later in a complaint may read like anything.
bool IsWarning(std::string_view line) {
  constexpr std::string_view kPrefix = "sitewalk cell: ";
  constexpr std::string_view kWarning = "warning: ";
  if (line.substr(0, kPrefix.size()) != kPrefix) return false;
  line.remove_prefix(kPrefix.size());
  if (line.substr(0, 6) == "stdin:") {
    std::size_t at = 6;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
    if (line.substr(at, 2) != ": ") return false;
    line.remove_prefix(at + 2);
  }
  return line.substr(0, kWarning.size()) == kWarning;
}

// The lines of the error stream that are complaints, not warnings.
long long Complaints(std::string_view text) {
  long long complaints = 0;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) complaints += IsWarning(line) ? 0 : 1;
  return complaints;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool arguments = data[0] & 0x80;
  const int level = (data[0] & 0x7f) % 31;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  MemoryFile out;
  MemoryFile err;
  std::optional<std::string> latitude;
  std::optional<std::string> longitude;
  std::istringstream in;
  if (arguments) {
    std::size_t newline = std::min(text.find('\n'), text.size());
    latitude = std::string(text.substr(0, newline));
    longitude = std::string(text.substr(std::min(newline + 1, text.size())));
  } else {
    in.str(std::string(text));
  }
  const int status = sitewalk::AnswerCells(latitude, longitude, level, in, out.get(), err.get());
  const std::string_view answers = out.Close();
  const std::string_view complaints = err.Close();
  const long long complaintLines = Complaints(complaints);
  Require(status == (complaintLines == 0 ? 0 : 2), "the status hides a complaint, or invents one");
  Require(answers.empty() || answers.back() == '\n', "an answer without its newline");
  Require(complaints.empty() || complaints.back() == '\n', "a complaint without its newline");
  if (arguments) {
    Require(std::count(answers.begin(), answers.end(), '\n') == (status == 0 ? 1 : 0),
            "typed coordinates give one token or none");
  } else {
    Require(
        std::count(answers.begin(), answers.end(), '\n') + complaintLines == LinesWithWords(text),
        "a line without exactly one answer");
  }
  return 0;
}
