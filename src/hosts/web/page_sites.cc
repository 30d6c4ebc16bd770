// The site file as the page hands it over: its bytes, read by the same reader as the command's.
#include "hosts/web/page_sites.h"

#include <string_view>
#include <vector>

#include "placement/ar_scene_content.h"
#include "placement/built_in_sites.h"
#include "placement/site_table.h"

namespace sitewalk {
namespace {

using emscripten::val;

// {scale, height, width, lift}: `figures` at the scale `placement` gives the object; no width
// where it is as wide as tall.
val FiguresValue(const PlaceholderFigures& figures, const SitePlacement& placement) {
  val out = val::object();
  out.set("scale", 1.0 + placement.scaleIncrement.value_or(0.0f));
  out.set("height", figures.height);
  if (figures.width) out.set("width", *figures.width);
  out.set("lift", figures.lift);
  return out;
}

// How the built-in site of this name is drawn without its model, whichever table holds a site of
// that name: {shape, colour, plane, coordinates}, the last two its figures for each controller;
// null for a name of no built-in site.
val PlaceholderOf(std::string_view name) {
  const std::vector<SiteEntry>& builtIn = BuiltInSiteTable()->sites();
  for (size_t i = 0; i < kBuiltInSites.size(); ++i) {
    if (kBuiltInSites[i].name != name) continue;
    const BuiltInPlaceholder& drawn = kBuiltInSites[i].placeholder;
    val out = val::object();
    out.set("shape", std::string(drawn.shape));
    out.set("colour", drawn.colour);
    for (const NamedValue<PlacementController>& controller : kPlacementControllerNames) {
      const bool plane = controller.value == PlacementController::kPlane;
      out.set(std::string(controller.name),
              FiguresValue(plane ? drawn.plane : drawn.coordinates,
                           plane ? builtIn[i].plane : builtIn[i].coordinates));
    }
    return out;
  }
  return val::null();
}

// What the page draws and plays for each of `sites`: [{name, model, sound, base, height,
// placeholder}], the sound a file name or null, the height in metres or null.
val PageSites(const std::vector<SiteEntry>& sites) {
  val out = val::array();
  for (const SiteEntry& site : sites) {
    val files = val::object();
    files.set("name", site.name);
    files.set("model", site.model);
    files.set("sound", site.sound ? val(site.sound->file) : val::null());
    files.set("base", std::string(NameOf(kSiteBaseNames, site.base)));
    files.set("height", site.height ? val(*site.height) : val::null());
    files.set("placeholder", PlaceholderOf(site.name));
    out.call<void>("push", files);
  }
  return out;
}

}  // namespace

WalkSettings& WalkInUse() {
  static WalkSettings walk;
  return walk;
}

val UseSitesFromPage(const std::string& text, const std::string& fileName) {
  val answer = val::object();
  Result<SiteFile> file = ParseSiteFile(text, fileName);
  if (!file) {
    answer.set("error", file.error());
    return answer;
  }
  UseSiteTable(file->table);
  WalkInUse() = file->walk;
  answer.set("sites", PageSites(file->table->sites()));
  answer.set("name", file->name);
  answer.set("shortName", file->shortName);
  return answer;
}

val BuiltInSitesForPage() {
  return PageSites(BuiltInSites());
}

}  // namespace sitewalk
