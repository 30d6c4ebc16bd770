/*
 * Runs the app on a simulated device along a given walk, a few frames per call. The constructor
 * installs the log sink and the device hooks, then boots the engine; Step advances it, and the
 * hooks feed the recorder and the clone list as frames run. The accessors read the state at the
 * engine's current time, and the destructor gives the log sink back.
 */
#include "preview/preview_visit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui.h"
#include "hosts/sim/press_script.h"
#include "placement/built_in_sites.h"
#include "placement/site_table.h"
#include "visit/visit_defaults.h"

namespace sitewalk {
namespace {

// Records the time of each path point whose zone belongs to a site and differs from the previous
// point's zone. Points in A, A, no site, A, B give entries at the first, fourth and fifth, because
// leaving clears the previous zone and a return counts again.
std::vector<double> ZoneEntries(const WalkPoints& path) {
  std::shared_ptr<const SiteTable> table = SiteTableInUse();
  if (!table) table = SiteTable::From(BuiltInSites()).value();
  std::vector<double> entries;
  std::string previous;
  for (const WalkPoint& point : path) {
    std::string zone = table->ZoneAt(point.latitude, point.longitude);
    const bool inZone = table->SiteOfZone(zone).has_value();
    if (inZone && zone != previous) entries.push_back(point.time);
    previous = inZone ? std::move(zone) : std::string();
  }
  return entries;
}

SimDeviceConfig DeviceConfig(const PreviewOptions& options) {
  SimDeviceConfig config;
  config.location.maxAccuracyMeters = options.maxAccuracyMeters;
  return config;
}

}  // namespace

int PreviewVisit::Settings::GetInt(std::string_view key) {
  for (const auto& [name, value] : values_) {
    if (name == key) return value;
  }
  return 0;
}

void PreviewVisit::Settings::SetInt(std::string_view key, int value) {
  for (auto& [name, stored] : values_) {
    if (name == key) {
      stored = value;
      return;
    }
  }
  values_.emplace_back(std::string(key), value);
}

// Members are initialised in their declared order, which matters here: the device uses walk_ and
// settings_, the sink must exist before it is installed, and the engine takes the device.
PreviewVisit::PreviewVisit(const Walk& walk, const PreviewOptions& options)
    : walk_(walk),
      device_(Walker(walk_.truePath), Walker(walk_.fixes), settings_, DeviceConfig(options),
              {.notes = [](std::string_view) {}}),
      previousSink_(SetLogSink(&lines_)),
      engine_(&device_, kFramesPerSecond),
      recorder_([controller = options.app.controller] { return ControllerZone(controller); }),
      zoneEntries_(ZoneEntries(walk_.truePath.points())) {
  device_.SchedulePress(ParsePress(kDefaultPress).value());
  // Both hooks are set before Boot, so clones made during booting are tracked too.
  device_.onClone = [this](SceneObject& clone) {
    recorder_.Cloned(clone);
    objects_.Cloned(clone);
  };
  device_.onFrameEnd = [this](Engine& e) {
    recorder_.FrameEnded(e, [this]() -> VisitRecorder::Whereabouts { return {Visitor(), Fix()}; });
    objects_.FrameEnded(e);
  };
  RegisterAppScenes(engine_, options.app);
  const double until = device_.truePath().endTime() + kTailSeconds;
  // The small addition keeps a product that rounding left just under a whole number from losing a
  // frame. An end at 70.5 s gives 4230, and the visit finishes once the frame count exceeds that.
  lastFrame_ = static_cast<int64_t>(std::floor(until * kFramesPerSecond + 1e-9));
  engine_.Boot();
}

PreviewVisit::~PreviewVisit() {
  // This runs before the members are destroyed, so the log never points at a dead lines_.
  SetLogSink(previousSink_);
}

bool PreviewVisit::finished() const {
  return engine_.quitRequested() || engine_.frameCount() > lastFrame_;
}

bool PreviewVisit::Step(int64_t frames) {
  for (int64_t i = 0; i < frames && !finished(); ++i) engine_.Step();
  return !finished();
}

std::vector<std::string> PreviewVisit::TakeLogLines() {
  // Lines handed out are counted here because Summary adds them to those still waiting: 5 taken
  // and 2 waiting make 7.
  linesTaken_ += static_cast<long long>(lines_.lines.size());
  std::vector<std::string> taken;
  taken.swap(lines_.lines);
  return taken;
}

std::string PreviewVisit::CellLabel() const {
  for (const auto& object : engine_.objects()) {
    if (object->name() != "Cell label") continue;
    if (const TextLabel* label = object->GetComponent<TextLabel>()) return label->text();
  }
  return "";
}

GeoPoint PreviewVisit::Visitor() const {
  return device_.truePath().PositionAt(engine_.time());
}

GeoPoint PreviewVisit::Fix() const {
  const WalkPoint* fix = device_.fixes().LastPointAt(engine_.time());
  // Before the first fix there is no point to report, and a default position is returned.
  return fix ? GeoPoint{fix->latitude, fix->longitude} : GeoPoint{};
}

VisitSummary PreviewVisit::Summary(double wallSeconds) const {
  VisitSummary summary;
  summary.placements = recorder_.placements();
  summary.frames = engine_.frameCount();
  summary.simulatedSeconds = engine_.time();
  summary.wallSeconds = wallSeconds;
  summary.quit = engine_.quitRequested();
  summary.logLines = linesTaken_ + static_cast<long long>(lines_.lines.size());
  return summary;
}

}  // namespace sitewalk
