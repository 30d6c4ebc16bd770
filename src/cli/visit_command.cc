#include "cli/visit_command.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <array>
#include <limits>

#include "cli/numbers.h"
#include "cli/terminal_text.h"

namespace sitewalk {
namespace {

// Noise beyond this is no longer a receiver's error but a jump across a region: 10 km.
constexpr double kMaxGpsNoiseMeters = 10000;
// A day: beyond it the error no longer drifts within a visit, and an object held that long is
// never taken away.
constexpr double kMaxNoiseTauSeconds = 86400;
constexpr double kMaxZoneHoldSeconds = 86400;

template <typename T>
struct Choice {
  std::string_view name;
  T value;
};

constexpr std::array<Choice<PlacementController>, 2> kControllers = {{
    {"plane", PlacementController::kPlane},
    {"coordinates", PlacementController::kCoordinates},
}};

constexpr std::array<Choice<PermissionAnswer>, 4> kAnswers = {{
    {"grant", PermissionAnswer::kGrant},
    {"deny", PermissionAnswer::kDeny},
    {"deny-forever", PermissionAnswer::kDenyForever},
    {"never", PermissionAnswer::kNever},
}};

// What each option's value looks like, for the help text.
struct OptionValue {
  std::string_view option;
  std::string_view shape;
};
constexpr OptionValue kOptionValues[] = {
    {"--controller", "plane|coordinates"},
    {"--press", "NAME@SECONDS"},
    {"--permission", "grant|deny|deny-forever|never"},
    {"--answer-after", "SECONDS"},
    {"--second-answer", "grant|deny|deny-forever"},
    {"--gps-warmup", "SECONDS"},
    {"--gps-noise", "METRES"},
    {"--gps-noise-tau", "SECONDS"},
    {"--zone-hold", "SECONDS"},
    {"--seed", "N"},
    {"--planes-after", "SECONDS"},
    {"--screen", "WxH"},
    {"--fps", "N"},
    {"--settings-dir", "DIR"},
    {"--until", "SECONDS"},
    {"--log-format", "plain|json"},
    {"--events", "FILE"},
    {"--report", "FILE.html"},
};

constexpr std::array<Choice<LogFormat>, 2> kLogFormats = {{
    {"plain", LogFormat::kPlain},
    {"json", LogFormat::kJson},
}};

template <typename T, size_t N>
Result<T> Choose(const std::array<Choice<T>, N>& choices, const std::string& text,
                 std::string_view option, size_t count = N) {
  std::string names;
  for (size_t i = 0; i < count; ++i) {
    if (choices[i].name == text) return choices[i].value;
    names += (i ? "|" : "") + std::string(choices[i].name);
  }
  return Result<T>::Error(std::string(option) + ": " + QuotedForTerminal(text) + " is not one of " +
                          names);
}

// Reads a number of seconds (or metres) in [0, max] into `out`; returns the error, if any.
std::optional<std::string> NonNegative(const std::string& text, std::string_view option,
                                       double& out,
                                       double max = std::numeric_limits<double>::infinity()) {
  Result<double> value = ParseNumber(text, option);
  if (!value) return value.error();
  if (*value < 0)
    return std::string(option) + " " + QuotedForTerminal(text) + " must not be negative";
  if (*value > max) {
    return fmt::format("{} {} must be at most {:g}", option, QuotedForTerminal(text), max);
  }
  out = *value;
  return std::nullopt;
}

}  // namespace

void AddVisitArguments(CLI::App& command, VisitArguments& a) {
  command
      .add_option("--controller", a.controller,
                  "Placement controller of the AR scene: plane (objects in front of the "
                  "camera on a tracked plane) or coordinates (objects at their sites' "
                  "coordinates)")
      ->default_str("plane");
  command.add_option("--press", a.presses,
                     "A press by the visitor, NAME@SECONDS since the app started; repeatable. "
                     "NAME: " +
                         PressNames() + ". Default: ar@1");
  command.add_flag("--no-presses", a.noPresses, "Drop the default press script (ar@1)");
  command
      .add_option("--permission", a.permission,
                  "Answer to the location permission prompt: grant, deny, deny-forever or "
                  "never")
      ->default_str("grant");
  command.add_option("--answer-after", a.answerAfter, "Seconds from the prompt to the answer")
      ->default_str("2");
  command
      .add_option("--second-answer", a.secondAnswer,
                  "Answer to the request made by the rationale dialog's Yes: grant, deny or "
                  "deny-forever")
      ->default_str("grant");
  command.add_flag("--location-off", a.locationOff, "Location switched off on the device");
  command
      .add_option("--gps-warmup", a.gpsWarmup, "Seconds the location service spends initialising")
      ->default_str("1");
  command.add_flag("--gps-fail", a.gpsFail, "The location service fails to start");
  command
      .add_option("--gps-noise", a.gpsNoise,
                  fmt::format("Horizontal Gaussian noise of the fixes, metres (standard "
                              "deviation), 0 to {:g}",
                              kMaxGpsNoiseMeters))
      ->default_str("0");
  command
      .add_option("--gps-noise-tau", a.gpsNoiseTau,
                  fmt::format("Correlation time of the GPS noise, seconds, 0 to {:g}: the error "
                              "drifts as a receiver's does (first-order Gauss-Markov); 0 draws "
                              "it afresh for every fix",
                              kMaxNoiseTauSeconds))
      ->default_str("0");
  command
      .add_option("--zone-hold", a.zoneHold,
                  fmt::format("Keep the object shown through checks that find no zone until none "
                              "has been found for this many seconds, 0 to {:g}; another site's "
                              "zone still switches at once. 0: removed at the first such check",
                              kMaxZoneHoldSeconds))
      ->default_str("0");
  command.add_option("--seed", a.seed, "Seed of the GPS noise, for a reproducible run")
      ->default_str("1");
  command
      .add_option("--planes-after", a.planesAfter,
                  "Seconds from the AR session's start or reset to its first tracked plane")
      ->default_str("2");
  command.add_flag("--no-planes", a.noPlanes, "The AR session never tracks a plane");
  command.add_flag("--no-ar-features", a.noArFeatures,
                   "The device offers neither plane detection nor raycasting");
  command.add_option("--screen", a.screen, "Screen size in pixels, WIDTHxHEIGHT")
      ->default_str("1080x2340");
  command.add_option("--fps", a.fps, "Frames per second of the simulated clock")->default_str("60");
  CLI::Option* settingsDir =
      command.add_option("--settings-dir", a.settingsDir,
                         "Directory of the settings store (the acceptance of the notice)");
  command
      .add_flag("--fresh-settings", a.freshSettings,
                "A throw-away settings store for this run, as tour has by default, so that runs at "
                "the same time do not see each other's acceptance of the notice")
      ->excludes(settingsDir);
  command.add_option("--until", a.until,
                     "End the run at this many seconds since the app started (default: 10 s "
                     "after the walk's last fix)");
  command
      .add_option("--log-format", a.logFormat,
                  "System log on standard output: plain (the phone's lines) or json (one "
                  "object per line with time, frame, tag and message)")
      ->default_str("plain");
  command.add_option("--events", a.events,
                     "Write the visit summary (objects shown, frames) as JSON to this file");
  command.add_option("--report", a.report,
                     "Write a map of the visit (zones, sites, the walk, where each object "
                     "appeared) and its summary as one self-contained HTML file");
  command.add_flag("--no-progress", a.noProgress,
                   "No progress bar on standard error, even on a terminal");
  for (const OptionValue& value : kOptionValues) {
    command.get_option(std::string(value.option))->type_name(std::string(value.shape));
  }
}

Result<VisitOptions> ResolveVisitArguments(const VisitArguments& a) {
  using R = Result<VisitOptions>;
  VisitOptions options;

  Result<PlacementController> controller = Choose(kControllers, a.controller, "--controller");
  if (!controller) return R::Error(controller.error());
  options.app.controller = *controller;

  if (!a.noPresses) options.presses.push_back({FindPressTarget("ar"), 1.0});
  for (const std::string& text : a.presses) {
    Result<ScriptedPress> press = ParsePress(text);
    if (!press) return R::Error("--press: " + press.error());
    options.presses.push_back(*press);
  }

  SimPermissionConfig& permissions = options.device.permissions;
  Result<PermissionAnswer> answer = Choose(kAnswers, a.permission, "--permission");
  if (!answer) return R::Error(answer.error());
  permissions.answer = *answer;
  // "never" makes no sense for the second request: the first one already shows that case.
  Result<PermissionAnswer> second = Choose(kAnswers, a.secondAnswer, "--second-answer", 3);
  if (!second) return R::Error(second.error());
  permissions.secondAnswer = *second;
  if (auto error = NonNegative(a.answerAfter, "--answer-after", permissions.answerAfterSeconds)) {
    return R::Error(*error);
  }

  SimLocationConfig& location = options.device.location;
  location.enabledByUser = !a.locationOff;
  location.failStart = a.gpsFail;
  if (auto error = NonNegative(a.gpsWarmup, "--gps-warmup", location.warmupSeconds)) {
    return R::Error(*error);
  }
  if (auto error =
          NonNegative(a.gpsNoise, "--gps-noise", options.gpsNoiseMeters, kMaxGpsNoiseMeters)) {
    return R::Error(*error);
  }
  if (auto error = NonNegative(a.gpsNoiseTau, "--gps-noise-tau", options.gpsNoiseTauSeconds,
                               kMaxNoiseTauSeconds)) {
    return R::Error(*error);
  }
  if (auto error = NonNegative(a.zoneHold, "--zone-hold", options.app.zoneHoldSeconds,
                               kMaxZoneHoldSeconds)) {
    return R::Error(*error);
  }
  Result<long long> seed = ParseInteger(a.seed, "--seed", 0, (1LL << 62));
  if (!seed) return R::Error(seed.error());
  options.seed = static_cast<uint64_t>(*seed);

  SimArConfig& ar = options.device.ar;
  ar.noPlanes = a.noPlanes;
  if (a.noArFeatures) {
    ar.planeDetectionProviders = 0;
    ar.raycastProviders = 0;
  }
  if (auto error = NonNegative(a.planesAfter, "--planes-after", ar.planesAfterSeconds)) {
    return R::Error(*error);
  }

  Result<ScreenSize> screen = ParseScreenSize(a.screen);
  if (!screen) return R::Error("--screen: " + screen.error());
  options.device.screenWidth = screen->width;
  options.device.screenHeight = screen->height;

  Result<long long> fps = ParseInteger(a.fps, "--fps", 1, 1000);
  if (!fps) return R::Error(fps.error());
  options.framesPerSecond = static_cast<int>(*fps);

  options.settingsDirectory = a.settingsDir;
  options.freshSettings = a.freshSettings;
  if (a.until) {
    double until = 0;
    if (auto error = NonNegative(*a.until, "--until", until)) return R::Error(*error);
    options.until = until;
  }
  Result<LogFormat> format = Choose(kLogFormats, a.logFormat, "--log-format");
  if (!format) return R::Error(format.error());
  options.logFormat = *format;
  options.eventsFile = a.events;
  options.reportFile = a.report;
  options.progress = !a.noProgress;
  return options;
}

}  // namespace sitewalk
