// The preview's module: the simulated phone walking a route, for a page that draws what it holds.
// A module of its own, so that the guide's page carries none of it.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>
#include <optional>
#include <string>

#include "hosts/sim/sim_device.h"
#include "hosts/web/drawable_value.h"
#include "hosts/web/page_facts.h"
#include "hosts/web/page_sites.h"
#include "preview/preview_map.h"
#include "preview/preview_visit.h"
#include "preview/preview_walk.h"
#include "report/svg_map.h"
#include "visit/visit_defaults.h"

namespace sitewalk {
namespace {

using emscripten::val;

// The map's most room, in pixels; the page scales it to its panel.
constexpr double kMapWidth = 720;
constexpr double kMapHeight = 720;

template <typename T>
T Option(const val& config, const char* name, T fallback) {
  val value = config[name];
  return value.isUndefined() || value.isNull() ? fallback : value.as<T>();
}

val Numbers(std::initializer_list<double> values) {
  val out = val::array();
  for (double v : values) out.call<void>("push", v);
  return out;
}

// A preview made from the page's options ({route, siteFileName, controller, noise, seed, tau,
// hold}), or the one-line reason it could not be made.
class PagePreview {
 public:
  explicit PagePreview(const val& config) {
    const std::string route = Option<std::string>(config, "route", "park");
    Result<Track> track =
        PreviewTrack(route, Option<std::string>(config, "siteFileName", "sites.geojson"));
    if (!track) {
      error_ = track.error();
      return;
    }
    PreviewOptions options;
    options.app.controller =
        PlacementControllerNamed(Option<std::string>(config, "controller", ""));
    // The page's site file sets the walk's hold and accuracy limit, as it does for the command;
    // the address's hold wins, as the command's option does.
    options.app.zoneHoldSeconds = Option(config, "hold", WalkInUse().zoneHoldSeconds);
    if (WalkInUse().maxAccuracyMeters) {
      options.maxAccuracyMeters = static_cast<float>(*WalkInUse().maxAccuracyMeters);
    }
    options.gpsNoiseMeters = Option(config, "noise", 0.0);
    options.gpsNoiseTauSeconds = Option(config, "tau", 0.0);
    options.seed = static_cast<uint64_t>(Option(config, "seed", 1.0));
    const Walk walk =
        TakeWalkFromTrack(*track, options.gpsNoiseMeters, options.seed, options.gpsNoiseTauSeconds);
    visit_ = std::make_unique<PreviewVisit>(walk, options);
    map_ = std::make_unique<PreviewMap>(walk.truePath.points(), kMapWidth, kMapHeight);
  }

  std::string error() const { return error_; }
  bool step(double frames) { return visit_->Step(static_cast<int64_t>(frames)); }

  val logLines() {
    val out = val::array();
    for (const std::string& line : visit_->TakeLogLines()) out.call<void>("push", line);
    return out;
  }

  // What the page draws now: the clock, the cell label, the camera and the live objects in the
  // AR session's space (engine axes), the visitor and the fix on the map.
  val state() {
    val out = val::object();
    out.set("time", visit_->time());
    out.set("frame", static_cast<double>(visit_->frame()));
    out.set("finished", visit_->finished());
    out.set("cell", visit_->CellLabel());
    SimArDevice& ar = visit_->device().simAr();
    out.set("sessions", ar.sessionsBegun());
    const Transform camera = ar.CameraPose();
    out.set("cameraPosition", Numbers({camera.position.x, camera.position.y, camera.position.z}));
    const glm::quat& q = camera.rotation;
    out.set("cameraRotation", Numbers({q.x, q.y, q.z, q.w}));
    val objects = val::array();
    for (const SessionObjects::View& view : visit_->Objects()) {
      objects.call<void>("push", DrawableValue(view));
    }
    out.set("objects", objects);
    const auto [vx, vy] = map_->PixelAt(visit_->Visitor());
    out.set("visitorOnMap", Numbers({vx, vy}));
    const auto [fx, fy] = map_->PixelAt(visit_->Fix());
    out.set("fixOnMap", Numbers({fx, fy}));
    return out;
  }

  // The ground of the current AR session: each zone's outline in its site's colour and the walk,
  // as [east, north] metres in session space; null before the first session.
  val ground() {
    const SimArDevice& ar = visit_->device().simAr();
    if (!ar.GroundAt(0, 0)) return val::null();
    const Report& report = map_->report();
    val zones = val::array();
    for (const ReportZone& zone : report.zones) {
      S2CellId cell = ZoneCell(zone);
      if (!cell.is_valid()) continue;
      val corners = val::array();
      for (int k = 0; k < 4; ++k) {
        const S2CellId::LatLon vertex = cell.VertexLatLon(k);
        const glm::vec2 at = *ar.GroundAt(vertex.lat, vertex.lon);
        corners.call<void>("push", Numbers({at.x, at.y}));
      }
      val described = val::object();
      described.set("site", zone.site);
      described.set("colour", std::string(SiteColour(report, zone.site)));
      described.set("corners", corners);
      zones.call<void>("push", described);
    }
    val path = val::array();
    for (const ReportPoint& point : report.path) {
      const glm::vec2 at = *ar.GroundAt(point.latitude, point.longitude);
      path.call<void>("push", Numbers({at.x, at.y}));
    }
    val out = val::object();
    out.set("zones", zones);
    out.set("path", path);
    return out;
  }

  val map() const {
    val out = val::object();
    out.set("svg", map_->svg());
    out.set("style", std::string(MapStyle()));
    return out;
  }

  val zoneEntries() const {
    val out = val::array();
    for (double t : visit_->zoneEntries()) out.call<void>("push", t);
    return out;
  }

  std::string summary(double wallSeconds) const {
    return FormatSummary(visit_->Summary(wallSeconds));
  }

 private:
  std::string error_;
  std::unique_ptr<PreviewVisit> visit_;
  std::unique_ptr<PreviewMap> map_;
};

std::unique_ptr<PagePreview> CreatePreview(val config) {
  return std::make_unique<PagePreview>(config);
}

}  // namespace

EMSCRIPTEN_BINDINGS(sitewalk_preview) {
  emscripten::class_<PagePreview>("Preview")
      .function("error", &PagePreview::error)
      .function("step", &PagePreview::step)
      .function("logLines", &PagePreview::logLines)
      .function("state", &PagePreview::state)
      .function("ground", &PagePreview::ground)
      .function("map", &PagePreview::map)
      .function("zoneEntries", &PagePreview::zoneEntries)
      .function("summary", &PagePreview::summary);
  emscripten::function("createPreview", &CreatePreview);
  emscripten::function("useSites", &UseSitesFromPage);
  emscripten::function("builtInSites", &BuiltInSitesForPage);
  emscripten::function("facts", &PageFacts);
  // The command's limits of the options the address sets.
  emscripten::constant("maxNoiseMeters", kMaxGpsNoiseMeters);
  emscripten::constant("maxNoiseTauSeconds", kMaxNoiseTauSeconds);
  emscripten::constant("maxZoneHoldSeconds", kMaxZoneHoldSeconds);
}

}  // namespace sitewalk
