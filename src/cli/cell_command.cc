#include "cli/cell_command.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <string_view>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/exit_status.h"
#include "cli/numbers.h"
#include "cli/terminal_text.h"
#include "geofence/s2_cell_id.h"
#include "platform/lat_lon.h"
#include "platform/result.h"

namespace sitewalk {
namespace {

constexpr int kBadInput = 2;
constexpr std::size_t kMaxLine = 4096;
constexpr std::size_t kReadBlock = std::size_t{64} << 10;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The plain decimals that ParseFloatNumber reads, read once and without a copy; anything else,
// or a value beyond float, goes the slow way, which also words the complaint.
Result<float> ReadFloat(std::string_view text, std::string_view what) {
  std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  std::size_t digits = 0;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (IsDigit(text[k])) {
      ++digits;
    } else if (text[k] != '.') {
      digits = 0;
      break;
    }
  }
  float value = 0;
  const char* start = text.data() + (i == 1 && text[0] == '+' ? 1 : 0);
  auto [end, error] = std::from_chars(start, text.data() + text.size(), value);
  if (digits > 0 && error == std::errc() && end == text.data() + text.size() &&
      std::isfinite(value)) {
    return value;
  }
  return ParseFloatNumber(text, what);
}

Result<int> ReadLevel(std::string_view text) {
  if (text.size() == 1 && IsDigit(text[0])) return text[0] - '0';
  if (text.size() == 2 && IsDigit(text[0]) && IsDigit(text[1]) && text[0] != '0') {
    int level = (text[0] - '0') * 10 + (text[1] - '0');
    if (level <= S2CellId::kMaxLevel) return level;
  }
  Result<long long> level = ParseInteger(text, "level", 0, S2CellId::kMaxLevel);
  if (!level) return Result<int>::Error(level.error());
  return static_cast<int>(*level);
}

struct Axis {
  const char* name;
  float limit;
};

// Positions beyond the usual range still name a point on the sphere, and get its cell.
std::string RangeWarning(float value, std::string_view text, const Axis& axis) {
  if (std::fabs(value) <= axis.limit) return {};
  return fmt::format(
      "warning: {} {} is outside -{}..{}; the cell is that of the point at that angle", axis.name,
      QuotedForTerminal(text), axis.limit, axis.limit);
}

// Writes a message line whole, whatever bytes it holds, naming the input line when there is one.
void Say(std::FILE* err, long long line, std::string_view what) {
  std::string text = line > 0 ? fmt::format("sitewalk cell: stdin:{}: {}\n", line, what)
                              : fmt::format("sitewalk cell: {}\n", what);
  std::fwrite(text.data(), 1, text.size(), err);
}

// Answers one position: the token on `out`, or a complaint on `err` naming input line `line`
// (0 for typed coordinates); a warning besides when the position is beyond the usual range.
bool Answer(std::string_view latitudeText, std::string_view longitudeText, int level,
            long long line, std::FILE* out, std::FILE* err) {
  Result<float> latitude = ReadFloat(latitudeText, "latitude");
  Result<float> longitude =
      latitude ? ReadFloat(longitudeText, "longitude") : Result<float>::Error({});
  if (!latitude || !longitude) {
    Say(err, line, latitude ? longitude.error() : latitude.error());
    return false;
  }
  for (const std::string& warning :
       {RangeWarning(*latitude, latitudeText, {"latitude", kLatitudeAxis.limit}),
        RangeWarning(*longitude, longitudeText, {"longitude", kLongitudeAxis.limit})}) {
    if (!warning.empty()) Say(err, line, warning);
  }
  char token[16];
  int length = S2CellId::FromLatLngDegrees(static_cast<double>(*latitude),
                                           static_cast<double>(*longitude), level)
                   .WriteToken(token);
  std::fwrite(token, 1, static_cast<std::size_t>(length), out);
  std::fputc('\n', out);
  return true;
}

// Input in blocks: standard input through its descriptor, which hands over what has arrived, so
// that a line is answered at once when nothing more is waiting (as a co-process through a pipe);
// any other stream as it reads.
class BlockInput {
 public:
  BlockInput(std::istream& in, std::FILE* out) : in_(in), out_(out) {}

  // The next block, empty at the end; false after a read error, with errno set.
  bool Next(std::string_view& block) {
    if (&in_ != &std::cin) {
      in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
      block = {buffer_.data(), static_cast<std::size_t>(in_.gcount())};
      errno = EIO;
      return !in_.bad();
    }
    pollfd waiting{STDIN_FILENO, POLLIN, 0};
    if (poll(&waiting, 1, 0) == 0) std::fflush(out_);
    ssize_t got = 0;
    do {
      got = read(STDIN_FILENO, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    block = {buffer_.data(), got > 0 ? static_cast<std::size_t>(got) : 0};
    return got >= 0;
  }

 private:
  std::istream& in_;
  std::FILE* out_;
  std::array<char, kReadBlock> buffer_;
};

// The batch: "lat lon [level]" lines, each answered by its number.
class Batch {
 public:
  Batch(int level, std::FILE* out, std::FILE* err) : level_(level), out_(out), err_(err) {}

  void Feed(std::string_view block) {
    while (!block.empty()) {
      std::size_t end = block.find('\n');
      std::string_view part = block.substr(0, end);
      if (end == std::string_view::npos) {
        Carry(part);
        return;
      }
      block.remove_prefix(end + 1);
      if (carried_.empty() && !tooLong_) {
        Line(part);
      } else {
        Carry(part);
        Line(carried_);
      }
      carried_.clear();
      tooLong_ = false;
      hasWord_ = false;
    }
  }

  void Finish() {
    if (!carried_.empty() || tooLong_) Line(carried_);
  }

  int status() const { return bad_ ? kBadInput : 0; }
  void Fail(std::string_view what) {
    std::fprintf(err_, "sitewalk cell: stdin: %s\n", std::string(what).c_str());
    bad_ = true;
  }

 private:
  void Carry(std::string_view part) {
    for (char c : part) hasWord_ = hasWord_ || !IsSpace(c);
    if (carried_.size() + part.size() > kMaxLine) {
      tooLong_ = true;
      carried_.clear();
      return;
    }
    if (!tooLong_) carried_.append(part);
  }

  void Line(std::string_view line) {
    ++number_;
    if (tooLong_ || line.size() > kMaxLine) {
      if (!tooLong_) {
        for (char c : line) hasWord_ = hasWord_ || !IsSpace(c);
      }
      if (hasWord_) Complain(fmt::format("line longer than {} bytes, not read", kMaxLine));
      return;
    }
    std::array<std::string_view, 3> words;
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && IsSpace(line[i])) ++i;
      if (i == line.size()) break;
      std::size_t start = i;
      while (i < line.size() && !IsSpace(line[i])) ++i;
      if (count < words.size()) words[count] = line.substr(start, i - start);
      ++count;
    }
    if (count == 0) return;
    if (count < 2 || count > 3) return Complain("expected \"lat lon [level]\"");
    int level = level_;
    if (count == 3) {
      Result<int> given = ReadLevel(words[2]);
      if (!given) return Complain(given.error());
      level = *given;
    }
    if (!Answer(words[0], words[1], level, number_, out_, err_)) bad_ = true;
  }

  void Complain(std::string_view what) {
    Say(err_, number_, what);
    bad_ = true;
  }

  int level_;
  std::FILE* out_;
  std::FILE* err_;
  std::string carried_;  // the line so far, when it began in an earlier block
  bool tooLong_ = false;
  bool hasWord_ = false;
  bool bad_ = false;
  long long number_ = 0;
};

}  // namespace

int AnswerCells(const std::optional<std::string>& latitude,
                const std::optional<std::string>& longitude, int level, std::istream& in,
                std::FILE* out, std::FILE* err) {
  if (latitude && longitude) {
    return Answer(*latitude, *longitude, level, 0, out, err) ? 0 : kBadInput;
  }
  Batch batch(level, out, err);
  BlockInput input(in, out);
  std::string_view block;
  bool read = true;
  while ((read = input.Next(block)) && !block.empty()) batch.Feed(block);
  batch.Finish();
  if (!read) batch.Fail(fmt::format("cannot read: {}", std::strerror(errno)));
  return batch.status();
}

CLI::App* AddCellCommand(CLI::App& app, CellArguments& a) {
  CLI::App* cell = app.add_subcommand(
      "cell",
      "The cell token of a latitude/longitude; without coordinates, reads \"lat lon "
      "[level]\" lines from standard input");
  cell->add_option("lat", a.latitude, "Latitude in degrees")->type_name("LAT");
  cell->add_option("lon", a.longitude, "Longitude in degrees")->type_name("LON");
  cell->add_option("--level", a.level, "Cell level, 0 to 30")->default_str("17")->type_name("N");
  return cell;
}

int RunCellCommand(const CellArguments& a) {
  Result<long long> level = ParseInteger(a.level, "--level", 0, 30);
  if (!level) return Fail(level.error());
  if (a.latitude.has_value() != a.longitude.has_value()) {
    return Fail("cell: give both LAT and LON, or neither to read standard input");
  }
  return AnswerCells(a.latitude, a.longitude, static_cast<int>(*level), std::cin, stdout, stderr);
}

}  // namespace sitewalk
