// libFuzzer entry: the options of `tour` and `run` as typed. The first byte says how many frames
// of the visit to run; the rest, split at newlines, is the command line's words after the command,
// read by the command's own option parser. Every word also goes through each number reader on its
// own. A reader may refuse anything, but what it accepts must lie in the range it promises, and a
// visit must start with whatever options were accepted.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/numbers.h"
#include "cli/visit.h"
#include "cli/visit_command.h"
#include "engine/log.h"
#include "hosts/sim/press_script.h"
#include "visit/walk_from_track.h"

namespace sitewalk {
namespace {

void Require(bool condition, const char* what, std::string_view text) {
  if (condition) return;
  std::fprintf(stderr, "options_fuzz: %s: \"%.*s\"\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

struct IntegerRange {
  long long min, max;
};
// The ranges the command line asks for (level, fps, seed, screen side) and the widest one.
constexpr IntegerRange kRanges[] = {
    {0, 30}, {1, 1000}, {0, 1LL << 62}, {1, 100000}, {LLONG_MIN, LLONG_MAX}};

void CheckReaders(std::string_view text) {
  Result<double> decimal = ParseNumber(text, "x");
  Require(decimal ? std::isfinite(*decimal) : !decimal.error().empty(), "decimal", text);
  Result<float> narrow = ParseFloatNumber(text, "x");
  Require(narrow ? std::isfinite(*narrow) && decimal.ok() : !narrow.error().empty(), "float", text);
  for (const IntegerRange& range : kRanges) {
    Result<long long> integer = ParseInteger(text, "x", range.min, range.max);
    Require(integer ? *integer >= range.min && *integer <= range.max : !integer.error().empty(),
            "integer", text);
  }
  Result<ScreenSize> screen = ParseScreenSize(text);
  Require(screen ? screen->width >= 1 && screen->width <= 100000 && screen->height >= 1 &&
                       screen->height <= 100000
                 : !screen.error().empty(),
          "screen size", text);
  Result<ScriptedPress> press = ParsePress(text);
  Require(press ? press->target != nullptr && std::isfinite(press->seconds) && press->seconds >= 0
                : !press.error().empty(),
          "press", text);
}

bool NonNegative(double value) {
  return std::isfinite(value) && value >= 0;
}

// Standing at the Medusa site and a few steps beyond, so that noise and presses have a walk.
Track ShortWalk() {
  Track track;
  track.source = "fuzz";
  for (const auto [latitude, longitude, time] :
       {std::array{44.50473, 11.290804, 1.7e9}, std::array{44.50475, 11.29082, 1.7e9 + 20}}) {
    TrackPoint& point = track.points.emplace_back();
    point.latitude = latitude;
    point.longitude = longitude;
    point.time = time;
  }
  return track;
}

// The first frames of a visit with the options as resolved; its log and notes are thrown away. It
// runs them all unless the end of the run or a quit comes first: the run ends with the last frame
// at or before `until`, by default 10 s after the walk's last fix.
void StartVisit(const VisitOptions& options, int frames, std::string_view input) {
  static const Track track = ShortWalk();
  static std::FILE* const discard = std::fopen("/dev/null", "w");
  const Walk walk = WalkFromTrack(track, options.gpsNoiseMeters, options.seed);
  int framesRun = 0;
  VisitHooks hooks;
  hooks.stopRequested = [&] { return ++framesRun >= frames; };
  Result<VisitSummary> summary = RunVisit(walk, options, discard, discard, hooks);
  Require(summary.ok(), "the visit did not start", input);
  const double until = options.until.value_or(walk.truePath.back().time + 10);
  const double lastFrame = std::floor(until * options.framesPerSecond + 1e-9);
  const double expected = std::min(static_cast<double>(std::max(frames, 1)), lastFrame + 1);
  Require(summary->quit || static_cast<double>(summary->frames) == expected,
          "the visit ran another number of frames than asked", input);
  // Every scene load adds links to the engine logger's handler chain, by design; cut it, so that
  // inputs stay independent and a long run does not fill the memory with them.
  EngineLogger()->set_handler(DefaultLogHandler());
}

void CheckResolved(const VisitArguments& arguments, int frames, std::string_view input) {
  Result<VisitOptions> resolved = ResolveVisitArguments(arguments);
  if (!resolved) {
    Require(!resolved.error().empty(), "an empty error", input);
    return;
  }
  const VisitOptions& o = *resolved;
  Require(o.presses.size() == arguments.presses.size() + (arguments.noPresses ? 0 : 1),
          "presses lost or invented", input);
  for (const ScriptedPress& press : o.presses) {
    Require(press.target != nullptr && NonNegative(press.seconds), "press", input);
  }
  Require(o.framesPerSecond >= 1 && o.framesPerSecond <= 1000, "fps", input);
  Require(o.device.screenWidth >= 1 && o.device.screenHeight >= 1, "screen", input);
  Require(NonNegative(o.device.permissions.answerAfterSeconds) &&
              NonNegative(o.device.location.warmupSeconds) && NonNegative(o.gpsNoiseMeters) &&
              NonNegative(o.device.ar.planesAfterSeconds),
          "a negative or infinite duration", input);
  Require(!o.until || NonNegative(*o.until), "until", input);
  StartVisit(o, frames, input);
}

}  // namespace
}  // namespace sitewalk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int frames = data[0];
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> words;
  for (std::size_t start = 0; start <= input.size();) {
    std::size_t end = std::min(input.find('\n', start), input.size());
    words.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& word : words) sitewalk::CheckReaders(word);

  // As the command line hands them over: C strings after the command's name.
  std::vector<const char*> argv = {"run"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  CLI::App command;
  sitewalk::VisitArguments arguments;
  sitewalk::AddVisitArguments(command, arguments);
  try {
    command.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError&) {
    return 0;  // what the command reports as bad usage, as main does
  }
  // A fuzzed settings directory would be made wherever the text points; the visit gets a
  // throw-away one instead.
  arguments.settingsDir.reset();
  sitewalk::CheckResolved(arguments, frames, input);
  return 0;
}
