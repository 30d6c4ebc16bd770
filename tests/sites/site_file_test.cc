#include "sites/site_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "placement/built_in_sites.h"

namespace sitewalk {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

const std::string kFixtures = SITEWALK_SITE_FIXTURES;

// One good site; each error case changes one value of it.
json GoodCollection() {
  return json::parse(R"({
    "type": "FeatureCollection",
    "features": [
      {"type": "Feature", "geometry": {"type": "Point", "coordinates": [11.28, 44.5]},
       "properties": {"name": "Fountain"}},
      {"type": "Feature", "geometry": {"type": "Point", "coordinates": [11.28, 44.501]},
       "properties": {"name": "Bench", "zones": ["477fd41c1c"],
                      "plane": {"distance": 5, "altitude": 0, "turned": false,
                                "scaleIncrement": null},
                      "coordinates": {"latitude": 44.501, "longitude": 11.28, "height": 0,
                                      "turned": false, "scaleIncrement": 1},
                      "model": "Bench.glb", "base": "point", "height": 2,
                      "sound": {"file": "Bench.ogg", "rolloff": "linear", "minDistance": 1,
                                "maxDistance": 10},
                      "anchored": false}}
    ]})");
}

struct ErrorCase {
  const char* pointer;  // into the collection
  const char* value;    // JSON text put there
  const char* message;  // the whole error line
};

constexpr const char* kBench = "parks.geojson: feature 1 (Bench): property ";

const ErrorCase kErrorCases[] = {
    {"/features/1/properties/name", "\"\"",
     "parks.geojson: feature 1: property name: expected a name"},
    {"/features/1/properties/name", "7",
     "parks.geojson: feature 1: property name: expected a name"},
    {"/features/1/properties", "[]",
     "parks.geojson: feature 1: property properties: expected an object"},
    {"/features/1/type", "\"Point\"",
     "parks.geojson: feature 1: property type: expected a Feature"},
    {"/features/1/geometry/type", "\"LineString\"", "geometry: expected a Point"},
    {"/features/1/geometry", "null", "geometry: expected a Point"},
    {"/features/1/geometry/coordinates", "[11.28]",
     "geometry.coordinates: expected [longitude, latitude]"},
    {"/features/1/geometry/coordinates", "[\"11.28\", 44.5]",
     "geometry.coordinates: expected [longitude, latitude]"},
    {"/features/1/geometry/coordinates", "[180.5, 44.5]",
     "geometry.coordinates: expected a longitude from -180 to 180"},
    {"/features/1/geometry/coordinates", "[11.28, -90.01]",
     "geometry.coordinates: expected a latitude from -90 to 90"},
    {"/features/1/properties/zones", "\"477fd41c1c\"",
     "zones: expected an array of level-17 cell tokens"},
    {"/features/1/properties/zones", "[\"477fd41c1\"]",
     "zones: expected an array of level-17 cell tokens ('477fd41c1' is none)"},
    {"/features/1/properties/zones", "[\"___\"]",
     "zones: expected an array of level-17 cell tokens ('___' is none)"},
    {"/features/1/properties/zones", "[\"477FD41C1C\"]",
     "zones: expected an array of level-17 cell tokens ('477FD41C1C' is none)"},
    {"/features/1/properties/plane", "5", "plane: expected an object"},
    {"/features/1/properties/plane/distance", "5.5",
     "plane.distance: expected a whole number of metres"},
    {"/features/1/properties/plane/distance", "-1",
     "plane.distance: expected a number from 0 to 1000"},
    {"/features/1/properties/plane/distance", "\"5\"",
     "plane.distance: expected a number from 0 to 1000"},
    {"/features/1/properties/plane/altitude", "1e9",
     "plane.altitude: expected a number from -1000 to 1000"},
    {"/features/1/properties/plane/turned", "1", "plane.turned: expected true or false"},
    {"/features/1/properties/plane/scaleIncrement", "\"big\"",
     "plane.scaleIncrement: expected a number from -1000 to 1000"},
    {"/features/1/properties/coordinates", "[44.5, 11.28]", "coordinates: expected an object"},
    {"/features/1/properties/coordinates/latitude", "91",
     "coordinates.latitude: expected a number from -90 to 90"},
    {"/features/1/properties/coordinates/longitude", "-181",
     "coordinates.longitude: expected a number from -180 to 180"},
    {"/features/1/properties/coordinates/height", "true",
     "coordinates.height: expected a number from -1000 to 1000"},
    {"/features/1/properties/coordinates/turned", "\"yes\"",
     "coordinates.turned: expected true or false"},
    {"/features/1/properties/coordinates/scaleIncrement", "2000",
     "coordinates.scaleIncrement: expected a number from -1000 to 1000"},
    {"/features/1/properties/model", "\"../Bench.glb\"",
     "model: expected a plain file name (no '/', '\\' or '..')"},
    {"/features/1/properties/model", "\"models/Bench.glb\"",
     "model: expected a plain file name (no '/', '\\' or '..')"},
    {"/features/1/properties/model", "\"C:\\\\Bench.glb\"",
     "model: expected a plain file name (no '/', '\\' or '..')"},
    {"/features/1/properties/model", "\"\"",
     "model: expected a plain file name (no '/', '\\' or '..')"},
    {"/features/1/properties/base", "\"Ground\"", "base: expected ground or point"},
    {"/features/1/properties/base", "null", "base: expected ground or point"},
    {"/features/1/properties/height", "0", "height: expected a number from 0.01 to 1000"},
    {"/features/1/properties/height", "\"2 m\"", "height: expected a number from 0.01 to 1000"},
    {"/features/1/properties/sound", "\"Bench.ogg\"", "sound: expected an object or null"},
    {"/features/1/properties/sound/file", "\"/etc/passwd\"",
     "sound.file: expected a plain file name (no '/', '\\' or '..')"},
    {"/features/1/properties/sound/rolloff", "\"Linear\"",
     "sound.rolloff: expected logarithmic, linear or custom"},
    {"/features/1/properties/sound/minDistance", "-1",
     "sound.minDistance: expected a number from 0 to 10000"},
    {"/features/1/properties/sound/maxDistance", "0.5",
     "sound.maxDistance: expected a number from 1 to 10000"},
    {"/features/1/properties/anchored", "null", "anchored: expected true or false"},
};

TEST(SiteFile, EachBadValueIsOneLineNamingTheFileTheFeatureAndTheProperty) {
  for (const ErrorCase& error : kErrorCases) {
    SCOPED_TRACE(std::string(error.pointer) + " = " + error.value);
    json collection = GoodCollection();
    collection[json::json_pointer(error.pointer)] = json::parse(error.value);
    const Result<std::vector<SiteEntry>> sites = ParseSiteFile(collection.dump(), "parks.geojson");
    ASSERT_FALSE(sites.ok());
    const std::string expected = std::string(error.message).starts_with("parks.geojson")
                                     ? error.message
                                     : std::string(kBench) + error.message;
    EXPECT_EQ(sites.error(), expected);
  }
}

TEST(SiteFile, ACollectionThatIsNoneIsRefused) {
  const struct {
    const char* text;
    const char* message;
  } kCases[] = {
      {R"({"type": "FeatureCollection", "features": []})", "f: expected at least one feature"},
      {R"({"type": "Feature", "features": []})", "f: expected a GeoJSON FeatureCollection"},
      {R"([])", "f: expected a GeoJSON FeatureCollection"},
      {R"({"type": "FeatureCollection"})",
       "f: expected a FeatureCollection with an array of features"},
      {R"({"type": "FeatureCollection", "features": [)", "f: not JSON: at byte 44"},
      {"", "f: not JSON: at byte 1"},
  };
  for (const auto& error : kCases) {
    SCOPED_TRACE(error.text);
    const Result<std::vector<SiteEntry>> sites = ParseSiteFile(error.text, "f");
    ASSERT_FALSE(sites.ok());
    EXPECT_EQ(sites.error(), error.message);
  }
}

TEST(SiteFile, MissingPropertiesTakeTheirDefaultsAndUnknownOnesAreIgnored) {
  const Result<std::shared_ptr<const SiteTable>> table =
      ReadSiteFile(kFixtures + "/three_sites.geojson");
  ASSERT_TRUE(table.ok()) << table.error();
  const std::vector<SiteEntry>& sites = (*table)->sites();
  ASSERT_EQ(sites.size(), 3u);
  const SiteEntry& fountain = sites[0];
  EXPECT_EQ(fountain.name, "Fountain");
  EXPECT_EQ(fountain.zones, std::vector<std::string>{"477fd41ed4"});
  EXPECT_EQ(fountain.plane,
            (SitePlacement{.placement = {.meters = 4, .height = 1}, .scaleIncrement = 2}));
  EXPECT_EQ(fountain.coordinates,
            (SitePlacement{.placement = {.latitude = 44.5f, .longitude = 11.28f, .height = 3}}));
  EXPECT_EQ(fountain.model, "Fountain.glb");
  EXPECT_EQ(fountain.base, SiteBase::kGround);
  EXPECT_EQ(fountain.height, std::nullopt);
  EXPECT_EQ(fountain.sound, std::nullopt);
  EXPECT_FALSE(fountain.anchoredTemplate);
  EXPECT_EQ(sites[1].sound, (SiteSound{.file = "Bench.ogg",
                                       .rolloffMode = RolloffMode::kLinear,
                                       .minDistance = 2,
                                       .maxDistance = 20}));
  EXPECT_TRUE(sites[1].plane.placement.turned);
  EXPECT_EQ(sites[2].zones, (std::vector<std::string>{"477fd41c1c", "477fd41c04"}));
  EXPECT_EQ(sites[2].model, "oak-tree.glb");
  EXPECT_EQ((*table)->SiteOfZone("477fd41c04"), 2u);
}

TEST(SiteFile, AModelCanStandAtItsPointAndBeFittedToAHeight) {
  const Result<std::vector<SiteEntry>> sites = ParseSiteFile(GoodCollection().dump(), "f");
  ASSERT_TRUE(sites.ok()) << sites.error();
  EXPECT_EQ((*sites)[1].base, SiteBase::kPoint);
  EXPECT_EQ((*sites)[1].height, 2.0f);
}

TEST(SiteFile, TwoSitesClaimingOneZoneIsAnErrorOfTheFile) {
  json collection = GoodCollection();
  collection["features"][0]["properties"]["zones"] = {"477fd41c1c"};
  const std::string path = ::testing::TempDir() + "/duplicate.geojson";
  std::ofstream(path) << collection.dump();
  const Result<std::shared_ptr<const SiteTable>> table = ReadSiteFile(path);
  ASSERT_FALSE(table.ok());
  EXPECT_EQ(table.error(), path + ": zone 477fd41c1c is claimed by both Fountain and Bench");
}

TEST(SiteFile, AnUnreadableFileIsNamed) {
  const Result<std::shared_ptr<const SiteTable>> table = ReadSiteFile("/nonexistent/sites.geojson");
  ASSERT_FALSE(table.ok());
  EXPECT_EQ(table.error(), "/nonexistent/sites.geojson: cannot open the site file");
}

TEST(SiteFile, TheBuiltInSitesWrittenOutReadBackAsTheyWere) {
  const std::vector<SiteEntry> builtIn = BuiltInSites();
  const Result<std::vector<SiteEntry>> read = ParseSiteFile(WriteSiteFile(builtIn), "export");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(*read, builtIn);
  EXPECT_THAT(WriteSiteFile(builtIn),
              HasSubstr("\"coordinates\": [\n          11.282365,\n          44.499367\n"));
  EXPECT_EQ(WriteSiteFile(*read), WriteSiteFile(builtIn));
}

TEST(SiteFile, AHugeFileIsRefusedQuicklyWithoutBeingHeld) {
  const std::string path = ::testing::TempDir() + "/huge.geojson";
  {
    std::ofstream out(path);
    out << R"({"type": "FeatureCollection", "features": [)";
    const std::string feature =
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [11.28, 44.5]},)"
        R"( "properties": {"name": "x", "zones": []}},)";
    for (size_t written = 0; written <= kMaxSiteFileBytes; written += feature.size())
      out << feature;
  }
  const auto start = std::chrono::steady_clock::now();
  const Result<std::shared_ptr<const SiteTable>> table = ReadSiteFile(path);
  ASSERT_FALSE(table.ok());
  EXPECT_THAT(table.error(), HasSubstr("larger than 16777216 bytes"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  std::string many = R"({"type": "FeatureCollection", "features": [)";
  for (size_t i = 0; i <= kMaxSites; ++i) {
    many +=
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [0, 0]}, "properties": {"name": "x", "zones": []}})";
    many += i == kMaxSites ? "]}" : ",";
  }
  const Result<std::vector<SiteEntry>> sites = ParseSiteFile(many, "many");
  ASSERT_FALSE(sites.ok());
  EXPECT_EQ(sites.error(), "many: expected at most 10000 features");
}

}  // namespace
}  // namespace sitewalk
