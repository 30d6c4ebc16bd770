/*
 * Runs one simulated visit from start to end and reports what was placed, when and where. RunVisit
 * stacks the parts on each other: a settings store, a simulated device that walks the true path
 * and the fixes, a log sink, the engine, and a recorder fed by the device's callbacks. It then
 * boots the engine and steps it frame by frame until the end time, a quit or a stop request. The
 * results are gathered into a VisitSummary while those parts still exist, and SummaryJson turns it
 * into text.
 */
#include "cli/visit.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "cli/terminal_text.h"
#include "cli/watched_settings.h"
#include "engine/engine.h"
#include "hosts/sim/settings_location.h"
#include "hosts/sim/sim_device.h"
#include "hosts/sim/sqlite_settings_store.h"
#include "platform/location.h"
#include "platform/note_sink.h"
#include "scenes/app_scenes.h"
#include "visit/visit_defaults.h"

namespace sitewalk {
namespace {

class ProgressBar {
 public:
  ProgressBar(std::FILE* out, bool wanted) : out_(out), wanted_(wanted && isatty(fileno(out))) {}
  ~ProgressBar() {
    // Erases the line only if a bar was drawn, so short runs leave the output untouched.
    if (shown_) std::fputs("\r\033[K", out_);
  }
  void Update(double fraction, double simulated) {
    if (!wanted_) return;
    auto now = std::chrono::steady_clock::now();
    // Only runs that last more than a second get a bar, and it is redrawn a few times a second.
    if (now - start_ < std::chrono::seconds(1) || now - drawn_ < std::chrono::milliseconds(100)) {
      return;
    }
    drawn_ = now;
    shown_ = true;
    constexpr int kWidth = 40;
    // `fraction` must lie from 0 to 1, or the count of blanks below would go negative; 0.25 fills
    // 10 places.
    int filled = static_cast<int>(fraction * kWidth);
    std::fprintf(out_, "\r[%s%s] %3d%%  %.0f s simulated", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), static_cast<int>(fraction * 100),
                 simulated);
    std::fflush(out_);
  }

 private:
  std::FILE* out_;
  bool wanted_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  // Members are initialised in the order of declaration, so `start_` has to stay above `drawn_`.
  std::chrono::steady_clock::time_point drawn_ = start_;
};

// Puts a sink in place for the life of the run and the previous one back afterwards.
class SinkScope {
 public:
  explicit SinkScope(LogSink* sink) : previous_(SetLogSink(sink)) {}
  ~SinkScope() { SetLogSink(previous_); }

 private:
  LogSink* previous_;
};

}  // namespace

Result<VisitSummary> RunVisit(const Walk& walk, const VisitOptions& options, std::FILE* log,
                              std::FILE* notes, const VisitHooks& hooks) {
  // Declared before the store, and therefore destroyed after it: the directory object outlives the
  // store that works in it.
  std::optional<TempDirectory> throwAway;
  std::string settingsDirectory;
  if (options.settingsDirectory) {
    settingsDirectory = *options.settingsDirectory;
  } else {
    Result<TempDirectory> made = TempDirectory::Create("sitewalk-settings-");
    if (!made) return Result<VisitSummary>::Error(made.error());
    throwAway.emplace(std::move(made).value());
    settingsDirectory = throwAway->Path();
  }
  const NoteSink note = [notes](std::string_view text) { WriteNoteLine(notes, text); };
  SqliteSettingsStore store(settingsDirectory, note,
                            throwAway ? SqliteSettingsStore::Durability::kThrowAway
                                      : SqliteSettingsStore::Durability::kDurable);
  WatchedSettings settings(store, [&note](const std::string& failure) {
    note("the settings store could not be written: " + ForTerminal(failure));
  });

  SimDevice device(Walker(walk.truePath), Walker(walk.fixes), settings, options.device,
                   {.location = hooks.location, .notes = note});
  for (const ScriptedPress& press : options.presses) device.SchedulePress(press);

  // The sink is in place before the engine is built, so lines logged during construction reach it,
  // and it is told its engine as soon as there is one. On return the engine goes first, then the
  // previous sink is put back, then this one is destroyed.
  StreamLogSink sink(log, options.logFormat);
  SinkScope sinkScope(&sink);
  Engine engine(&device, options.framesPerSecond);
  sink.set_engine(&engine);

  PlacementController controller = options.app.controller;
  VisitRecorder recorder([controller] { return ControllerZone(controller); });
  // Both callbacks are set before Boot, so clones and frames from the very start reach the
  // recorder.
  device.onClone = [&recorder](SceneObject& clone) { recorder.Cloned(clone); };
  device.onFrameEnd = [&recorder, &device, &hooks](Engine& e) {
    recorder.FrameEnded(e, [&]() -> VisitRecorder::Whereabouts {
      if (hooks.location) {
        // The visitor is known only by what the live service reports.
        const LocationFix fix = hooks.location->LastFix();
        const GeoPoint at{fix.latitude, fix.longitude};
        return {at, at};
      }
      // There is no fix yet at the start of some walks; a default GeoPoint stands in until the
      // first one.
      const WalkPoint* fix = device.fixes().LastPointAt(e.time());
      return {device.truePath().PositionAt(e.time()),
              fix ? GeoPoint{fix->latitude, fix->longitude} : GeoPoint{}};
    });
  };

  RegisterAppScenes(engine, options.app);
  double until = options.until.value_or(device.truePath().endTime() + kTailSeconds);
  ProgressBar progress(notes, options.progress);
  auto wallStart = std::chrono::steady_clock::now();

  engine.Boot();
  // Frame n is at n / fps seconds; the last one run is the last at or before `until`. An end past
  // the frame counter's range means no end.
  const double lastFrameTime = std::floor(until * options.framesPerSecond + 1e-9);
  // Converting a double of 2^63 or more to int64_t is undefined, so the range is tested before the
  // cast.
  const int64_t lastFrame = lastFrameTime < 0x1p63 ? static_cast<int64_t>(lastFrameTime)
                                                   : std::numeric_limits<int64_t>::max();
  // Frame 0 counts too: an end of 10 s at 60 frames per second makes 600 the last frame, the 601st
  // to run. A stop request is looked at after the step, so the frame under way is always
  // completed.
  while (!engine.quitRequested() && engine.frameCount() <= lastFrame) {
    if (hooks.beforeFrame) hooks.beforeFrame(engine, device);
    engine.Step();
    if (hooks.stopRequested && hooks.stopRequested()) break;
    // True once every 1024 frames, which spares the other frames the clock reading in Update.
    if ((engine.frameCount() & 1023) == 0) {
      progress.Update(static_cast<double>(engine.frameCount()) / (lastFrame + 1), engine.time());
    }
  }

  VisitSummary summary;
  summary.placements = recorder.placements();
  summary.frames = engine.frameCount();
  summary.simulatedSeconds = engine.time();
  // Covers Boot and the frames but not the setup before them; a steady clock is immune to changes
  // of the system time.
  summary.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  summary.quit = engine.quitRequested();
  summary.logLines = sink.linesWritten();
  summary.settingsWriteFailure = settings.writeFailure();
  // `log` stays open and belongs to the caller; flushing makes its lines visible once the visit is
  // over.
  std::fflush(log);
  return summary;
}

// An object that was never removed gets null for `removedAt`. A failed settings write is in the
// summary but not in this document.
std::string SummaryJson(const VisitSummary& summary) {
  nlohmann::json placements = nlohmann::json::array();
  for (const PlacementRecord& p : summary.placements) {
    placements.push_back({
        {"site", p.site},
        {"object", p.object},
        {"zone", p.zone},
        {"placedAt", p.placedAt},
        {"placedFrame", p.placedFrame},
        {"position", {p.position.x, p.position.y, p.position.z}},
        {"rotationY", p.rotationY},
        {"scale", {p.scale.x, p.scale.y, p.scale.z}},
        {"visitor", {{"latitude", p.visitor.latitude}, {"longitude", p.visitor.longitude}}},
        {"fix", {{"latitude", p.fix.latitude}, {"longitude", p.fix.longitude}}},
        {"removedAt", p.removedAt ? nlohmann::json(*p.removedAt) : nlohmann::json(nullptr)},
    });
  }
  nlohmann::json document = {
      {"placements", placements},
      {"frames", summary.frames},
      {"simulatedSeconds", summary.simulatedSeconds},
      {"wallSeconds", summary.wallSeconds},
      {"quit", summary.quit},
      {"logLines", summary.logLines},
  };
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace sitewalk
