#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "hosts/sim/sim_device.h"
#include "hosts/web/session_objects.h"
#include "platform/settings.h"
#include "scenes/app_scenes.h"
#include "visit/visit_recorder.h"
#include "visit/visit_summary.h"
#include "visit/walk_from_track.h"

namespace sitewalk {

// What a preview can be told: the options of `sitewalk tour` that shape the walk and the app.
struct PreviewOptions {
  AppOptions app;
  double gpsNoiseMeters = 0;
  double gpsNoiseTauSeconds = 0;
  uint64_t seed = 1;
  // Fixes reported coarser than this are not taken; none without a limit.
  std::optional<float> maxAccuracyMeters;
};

// The visit `sitewalk tour` runs (a fresh settings store, the AR button pressed 1 s after start,
// the permission granted 2 s after it is asked, the default simulated phone), run a few frames at
// a time for a page that draws it: the same log, frame for frame. One at a time: it is the
// engine's log sink while it lives.
class PreviewVisit {
 public:
  static constexpr int kFramesPerSecond = 60;

  PreviewVisit(const Walk& walk, const PreviewOptions& options);
  ~PreviewVisit();
  PreviewVisit(const PreviewVisit&) = delete;
  PreviewVisit& operator=(const PreviewVisit&) = delete;

  // Runs up to `frames` frames; false once the visit is over (the walk done and 10 s more, or the
  // app quit).
  bool Step(int64_t frames);
  bool finished() const;
  // The log lines written since the last call, in order.
  std::vector<std::string> TakeLogLines();

  double time() const { return engine_.time(); }
  int64_t frame() const { return engine_.frameCount(); }
  // The times at which the walker, truly, steps into a zone of the site table, in order.
  const std::vector<double>& zoneEntries() const { return zoneEntries_; }
  // What the cell label shows; empty outside the AR scene.
  std::string CellLabel() const;
  // The walker's true position, and the fix the location service reports now.
  GeoPoint Visitor() const;
  GeoPoint Fix() const;
  SimDevice& device() { return device_; }
  std::vector<SessionObjects::View> Objects() const { return objects_.Views(); }
  // The summary the command prints; the wall time is the caller's.
  VisitSummary Summary(double wallSeconds) const;

 private:
  class Settings : public SettingsStore {
   public:
    int GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int value) override;

   private:
    std::vector<std::pair<std::string, int>> values_;
  };
  class Lines : public LogSink {
   public:
    void WriteLine(LogType, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
  };

  Walk walk_;
  Settings settings_;
  SimDevice device_;
  Lines lines_;
  LogSink* previousSink_;
  long long linesTaken_ = 0;
  Engine engine_;
  VisitRecorder recorder_;
  SessionObjects objects_;
  int64_t lastFrame_ = 0;
  std::vector<double> zoneEntries_;
};

}  // namespace sitewalk
