// The site file as the page hands it over: its bytes, read by the same reader as the command's.
#include "hosts/web/page_sites.h"

#include <vector>

#include "placement/built_in_sites.h"
#include "placement/site_table.h"

namespace sitewalk {
namespace {

using emscripten::val;

// What the page draws and plays for each of `sites`: [{name, model, sound, base, height}], the
// sound a file name or null, the height in metres or null.
val PageSites(const std::vector<SiteEntry>& sites) {
  val out = val::array();
  for (const SiteEntry& site : sites) {
    val files = val::object();
    files.set("name", site.name);
    files.set("model", site.model);
    files.set("sound", site.sound ? val(site.sound->file) : val::null());
    files.set("base", std::string(SiteBaseNameOf(site.base)));
    files.set("height", site.height ? val(*site.height) : val::null());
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
