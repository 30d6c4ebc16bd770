/*
 * Declares the visit options on a command and turns what was typed into a VisitOptions. One table
 * of rows drives the first half: the VisitArguments constructor copies the default texts into the
 * string fields, and AddVisitArguments binds the fields to CLI11. After parsing,
 * ResolveVisitArguments checks the texts and converts them. Numbers and choices stay text until
 * that last step, so a default passes through the same checks as a typed value. A new option needs
 * a field in VisitArguments, a row in the table and a step in ResolveVisitArguments.
 */
#include "cli/visit_command.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <array>
#include <limits>
#include <type_traits>
#include <variant>

#include "cli/numbers.h"
#include "cli/terminal_text.h"
#include "placement/ar_scene_content.h"
#include "platform/named_values.h"
#include "sites/site_file.h"
#include "visit/visit_defaults.h"

namespace sitewalk {
namespace {

// These names serve both the parsing and the default shown in the help. The order matters:
// --second-answer offers just the first three rows, so "never" has to stay last, and a new answer
// meant for both requests goes before it.
constexpr NamedValue<PermissionAnswer> kAnswers[] = {
    {"grant", PermissionAnswer::kGrant},
    {"deny", PermissionAnswer::kDeny},
    {"deny-forever", PermissionAnswer::kDenyForever},
    {"never", PermissionAnswer::kNever},
};

constexpr NamedValue<LogFormat> kLogFormats[] = {
    {"plain", LogFormat::kPlain},
    {"json", LogFormat::kJson},
};

// Returns the value of the row whose name equals `text` exactly, case included, or an error that
// lists the names on offer. Only the first `count` rows are searched and listed: with kAnswers and
// a count of 3, "never" is refused and the list reads grant|deny|deny-forever.
template <typename T, size_t N>
Result<T> Choose(const NamedValue<T> (&choices)[N], const std::string& text,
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
  // The limit itself is accepted. With the default limit of infinity this test cannot fire.
  if (*value > max) {
    return fmt::format("{} {} must be at most {:g}", option, QuotedForTerminal(text), max);
  }
  // Written only after the checks have passed, so a refused text leaves the caller's value as it
  // was.
  out = *value;
  return std::nullopt;
}

// Where an option's typed value goes: a value with a default, a value that may be absent, the
// values of a repeatable option, or a flag.
using ArgumentField =
    std::variant<std::string VisitArguments::*, std::optional<std::string> VisitArguments::*,
                 std::vector<std::string> VisitArguments::*, bool VisitArguments::*>;

// One option of `tour`, `run` and `live`: everything its declaration, its help and its default
// are made from.
struct OptionRow {
  std::string_view name;
  std::string_view shape = {};  // the value's form in the help; empty for a flag
  std::string help;
  // For a std::string field this is also the starting value, set by the VisitArguments
  // constructor; for the other kinds of field it would show in the help and nowhere else.
  std::string defaultText = {};  // as typed and shown in the help; empty: none
  ArgumentField field;
};

// The options in the order the help lists them. Each default is the one a default VisitOptions
// has, in the form its option reads back, so that the command and a visit made without it (a
// test's, the study's) start from the same device.
std::vector<OptionRow> MakeOptionRows() {
  // The default texts below are printed from this object, so a default changed in VisitOptions or
  // in the device configuration reaches the help and the typed default with no edit here.
  const VisitOptions defaults;
  const SimDeviceConfig& device = defaults.device;
  using A = VisitArguments;
  // Designated initialisers must keep the order of OptionRow's members. A row without a shape is a
  // flag. The repeatable and optional fields have no defaultText, so where they have a default to
  // mention, the help text itself does it, as for --press and --until.
  return {
      {.name = "--controller",
       .shape = "plane|coordinates",
       .help = "Placement controller of the AR scene: plane (objects in front of the camera on a "
               "tracked plane) or coordinates (objects at their sites' coordinates)",
       .defaultText = std::string(NameOf(kPlacementControllerNames, defaults.app.controller)),
       .field = &A::controller},
      {.name = "--press",
       .shape = "NAME@SECONDS",
       .help = fmt::format("A press by the visitor, NAME@SECONDS since the app started; "
                           "repeatable. NAME: {}. Default: {}",
                           PressNames(), kDefaultPress),
       .field = &A::presses},
      {.name = "--no-presses",
       .help = fmt::format("Drop the default press script ({})", kDefaultPress),
       .field = &A::noPresses},
      {.name = "--permission",
       .shape = "grant|deny|deny-forever|never",
       .help = "Answer to the location permission prompt: grant, deny, deny-forever or never",
       .defaultText = std::string(NameOf(kAnswers, device.permissions.answer)),
       .field = &A::permission},
      {.name = "--answer-after",
       .shape = "SECONDS",
       .help = "Seconds from the prompt to the answer",
       .defaultText = FormatNumber(device.permissions.answerAfterSeconds),
       .field = &A::answerAfter},
      {.name = "--second-answer",
       .shape = "grant|deny|deny-forever",
       .help = "Answer to the request made by the rationale dialog's Yes: grant, deny or "
               "deny-forever",
       .defaultText = std::string(NameOf(kAnswers, device.permissions.secondAnswer)),
       .field = &A::secondAnswer},
      {.name = "--location-off",
       .help = "Location switched off on the device",
       .field = &A::locationOff},
      {.name = "--gps-warmup",
       .shape = "SECONDS",
       .help = "Seconds the location service spends initialising",
       .defaultText = FormatNumber(device.location.warmupSeconds),
       .field = &A::gpsWarmup},
      {.name = "--gps-fail", .help = "The location service fails to start", .field = &A::gpsFail},
      {.name = "--gps-noise",
       .shape = "METRES",
       .help = fmt::format("Horizontal Gaussian noise of the fixes, metres (standard deviation), "
                           "0 to {:g}",
                           kMaxGpsNoiseMeters),
       .defaultText = FormatNumber(defaults.gpsNoiseMeters),
       .field = &A::gpsNoise},
      {.name = "--gps-noise-tau",
       .shape = "SECONDS",
       .help = fmt::format("Correlation time of the GPS noise, seconds, 0 to {:g}: the error "
                           "drifts as a receiver's does (first-order Gauss-Markov); 0 draws it "
                           "afresh for every fix",
                           kMaxNoiseTauSeconds),
       .defaultText = FormatNumber(defaults.gpsNoiseTauSeconds),
       .field = &A::gpsNoiseTau},
      {.name = "--zone-hold",
       .shape = "SECONDS",
       .help = fmt::format("Keep the object shown through checks that find no zone until none "
                           "has been found for this many seconds, 0 to {:g}; another site's zone "
                           "still switches at once. 0: removed at the first such check",
                           kMaxZoneHoldSeconds),
       .defaultText = FormatNumber(defaults.app.zoneHoldSeconds),
       .field = &A::zoneHold},
      {.name = "--max-accuracy",
       .shape = "METRES",
       .help = "Fixes that report a horizontal accuracy coarser than this many metres are not "
               "taken, as a receiver's first fixes from Wi-Fi or cell towers (default: every fix)",
       .field = &A::maxAccuracy},
      {.name = "--seed",
       .shape = "N",
       .help = "Seed of the GPS noise, for a reproducible run",
       .defaultText = std::to_string(defaults.seed),
       .field = &A::seed},
      {.name = "--planes-after",
       .shape = "SECONDS",
       .help = "Seconds from the AR session's start or reset to its first tracked plane",
       .defaultText = FormatNumber(device.ar.planesAfterSeconds),
       .field = &A::planesAfter},
      {.name = "--no-planes", .help = "The AR session never tracks a plane", .field = &A::noPlanes},
      {.name = "--no-ar-features",
       .help = "The device offers neither plane detection nor raycasting",
       .field = &A::noArFeatures},
      {.name = "--screen",
       .shape = "WxH",
       .help = "Screen size in pixels, WIDTHxHEIGHT",
       .defaultText = fmt::format("{}x{}", device.screenWidth, device.screenHeight),
       .field = &A::screen},
      {.name = "--fps",
       .shape = "N",
       .help = "Frames per second of the simulated clock",
       .defaultText = std::to_string(defaults.framesPerSecond),
       .field = &A::fps},
      {.name = "--settings-dir",
       .shape = "DIR",
       .help = "Directory of the settings store (the acceptance of the notice)",
       .field = &A::settingsDir},
      {.name = "--fresh-settings",
       .help = "A throw-away settings store for this run, as tour has by default, so that runs at "
               "the same time do not see each other's acceptance of the notice",
       .field = &A::freshSettings},
      {.name = "--until",
       .shape = "SECONDS",
       .help = "End the run at this many seconds since the app started (default: 10 s after the "
               "walk's last fix)",
       .field = &A::until},
      {.name = "--log-format",
       .shape = "plain|json",
       .help = "System log on standard output: plain (the phone's lines) or json (one object per "
               "line with time, frame, tag and message)",
       .defaultText = std::string(NameOf(kLogFormats, defaults.logFormat)),
       .field = &A::logFormat},
      {.name = "--events",
       .shape = "FILE",
       .help = "Write the visit summary (objects shown, frames) as JSON to this file",
       .field = &A::events},
      {.name = "--report",
       .shape = "FILE.html",
       .help = "Write a map of the visit (zones, sites, the walk, where each object appeared) and "
               "its summary as one self-contained HTML file",
       .field = &A::report},
      {.name = "--no-progress",
       .help = "No progress bar on standard error, even on a terminal",
       .field = &A::noProgress},
  };
}

const std::vector<OptionRow>& OptionRows() {
  // Built on the first call and kept for the rest of the program, so the constructor and
  // AddVisitArguments read the same rows and the reference stays valid.
  static const std::vector<OptionRow> rows = MakeOptionRows();
  return rows;
}

}  // namespace

// Fills the string fields from the table, so that arguments nobody parsed still resolve. For
// example, framesPerSecond = 60 becomes the text "60" here and ParseInteger reads it back as 60.
// Flags, optional values and the press list keep the initial values of the struct.
VisitArguments::VisitArguments() {
  for (const OptionRow& row : OptionRows()) {
    // get_if yields a pointer to the stored member pointer, or null when the row holds another
    // kind of field; hence the double dereference in the assignment.
    if (auto* text = std::get_if<std::string VisitArguments::*>(&row.field)) {
      this->*(*text) = row.defaultText;
    }
  }
}

// CLI11 keeps references to the fields of `a` and writes to them while it parses, so `a` must stay
// alive and in place until parsing is over, and may be resolved only after that.
void AddVisitArguments(CLI::App& command, VisitArguments& a) {
  for (const OptionRow& row : OptionRows()) {
    const std::string name(row.name);
    CLI::Option* option = std::visit(
        [&](auto field) -> CLI::Option* {
          // The kind of field picks the kind of option. A bool becomes a flag, which takes no
          // value; the others take one, and a vector collects the values of repeated uses.
          if constexpr (std::is_same_v<decltype(field), bool VisitArguments::*>) {
            return command.add_flag(name, a.*field, row.help);
          } else {
            return command.add_option(name, a.*field, row.help);
          }
        },
        row.field);
    // Replaces the type name CLI11 would derive from the field, which for these text fields says
    // nothing about the expected form.
    if (!row.shape.empty()) option->type_name(std::string(row.shape));
    // This sets the text shown in the help and leaves the field alone; the value itself was put
    // there by the VisitArguments constructor.
    if (!row.defaultText.empty()) option->default_str(row.defaultText);
  }
  // Giving both is a parse error. The lookup by name throws if an option is not declared yet, so
  // this has to follow the loop.
  command.get_option("--fresh-settings")->excludes(command.get_option("--settings-dir"));
}

// Checks the options one after another and stops at the first bad one, so a command line with
// several mistakes reports just one of them. Fields with no option of their own keep the defaults
// of VisitOptions.
Result<VisitOptions> ResolveVisitArguments(const VisitArguments& a) {
  using R = Result<VisitOptions>;
  VisitOptions options;

  Result<PlacementController> controller =
      Choose(kPlacementControllerNames, a.controller, "--controller");
  if (!controller) return R::Error(controller.error());
  options.app.controller = *controller;

  // The default press comes first and is kept when --press is used: two --press options give three
  // presses, or two with --no-presses. Its text is a constant of the program, so the result is
  // taken without a check.
  if (!a.noPresses) options.presses.push_back(ParsePress(kDefaultPress).value());
  for (const std::string& text : a.presses) {
    Result<ScriptedPress> press = ParsePress(text);
    // The parser's message does not carry the option's name, so it is added here, as for --screen
    // below.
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
  // NonNegative writes straight into `options` through the reference; a returned string means
  // failure and an empty optional means success.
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
  // Without the option the device's own limit stays in place. The value is read into a double
  // first because NonNegative writes a double and the field is a float.
  if (a.maxAccuracy) {
    double meters = 0;
    if (auto error = NonNegative(*a.maxAccuracy, "--max-accuracy", meters, kMaxAccuracyMeters)) {
      return R::Error(*error);
    }
    location.maxAccuracyMeters = static_cast<float>(meters);
  }
  // The range starts at 0 and ends at 2^62, which fits a signed 64-bit integer, so the cast to
  // unsigned keeps the value.
  Result<long long> seed = ParseInteger(a.seed, "--seed", 0, (1LL << 62));
  if (!seed) return R::Error(seed.error());
  options.seed = static_cast<uint64_t>(*seed);

  SimArConfig& ar = options.device.ar;
  ar.noPlanes = a.noPlanes;
  // The provider counts are only touched when the flag is given; otherwise the device's defaults
  // stand. The noPlanes field above is different: it is overwritten either way.
  if (a.noArFeatures) {
    ar.planeDetectionProviders = 0;
    ar.raycastProviders = 0;
  }
  // Checked even with --no-planes, so a bad number is refused although no plane will appear.
  if (auto error = NonNegative(a.planesAfter, "--planes-after", ar.planesAfterSeconds)) {
    return R::Error(*error);
  }

  Result<ScreenSize> screen = ParseScreenSize(a.screen);
  if (!screen) return R::Error("--screen: " + screen.error());
  options.device.screenWidth = screen->width;
  options.device.screenHeight = screen->height;

  // At least one frame per second, and at most 1000, so the cast to int loses nothing.
  Result<long long> fps = ParseInteger(a.fps, "--fps", 1, 1000);
  if (!fps) return R::Error(fps.error());
  options.framesPerSecond = static_cast<int>(*fps);

  // May stay empty here: ReplayVisit then fills in its default directory, unless a fresh store was
  // asked for.
  options.settingsDirectory = a.settingsDir;
  options.freshSettings = a.freshSettings;
  // An absent value and 0 differ: absent leaves the end of the run to the default, while "0" sets
  // it to the start. The local variable is needed because NonNegative cannot write into an
  // optional.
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
  // The option is negative and the field positive, so the flag is inverted.
  options.progress = !a.noProgress;
  return options;
}

}  // namespace sitewalk
