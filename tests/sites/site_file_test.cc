/*
 * Checks that the site file reader turns GeoJSON text into a site table with walk settings, that
 * bad input gives one exact error line, and that what the writer puts out reads back unchanged.
 * ParseSiteFile takes text and a label that heads its errors; ReadSiteFile takes a path and uses
 * that as the label. Both return a Result, so each test asserts ok() before it touches the value
 * or the error. The tests share only constants: inputs are built afresh from one good collection,
 * raw text or a file on disk. The last two feed oversized input to pin the limits.
 */
#include "sites/site_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "placement/built_in_sites.h"

namespace sitewalk {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

// Tests append the slash and the file name themselves.
const std::string kFixtures = SITEWALK_SITE_FIXTURES;

// One good site; each error case changes one value of it.
json GoodCollection() {
  // Fountain has nothing but a name, so the rest of it comes from defaults. Bench spells out
  // almost every property, which gives the error cases a valid member to replace; its coordinates
  // repeat the geometry's numbers exactly, since any other value there is an error.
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

// One edit of the good collection and the error it must cause. The message is a std::string
// because many rows join it at run time from the shared texts below.
struct ErrorCase {
  const char* pointer;  // into the collection
  const char* value;    // JSON text put there
  std::string message;  // the whole error line, or its end after kBench
};

// Start of an error line found once the feature's name is known. A fault in the feature's type,
// its own member names, its properties object or the name itself is reported without "(Bench)", so
// those rows spell out the whole line, as do errors of the collection.
constexpr const char* kBench = "parks.geojson: feature 1 (Bench): property ";
// A level-17 token takes ten hexadecimal digits: 3 face bits, 34 path bits and a closing 1 make 38
// bits. The row with '477fd41c1' has nine digits and is a real cell, the level-16 parent of
// 477fd41c1c, so being a cell is not enough. This string and the next must stay above kErrorCases,
// which copies them while the file's globals are initialised in order.
const std::string kTokens =
    "zones: expected an array of level-17 cell tokens (lower-case hexadecimal, as sitewalk cell "
    "prints them)";
// Shared by model and sound.file. The rows cover folders, a parent path, a drive letter, a scheme,
// a query, an empty name and a NUL character, and all of them get this same text.
const std::string kPlainName =
    "expected a plain file name in the site file's folder (no '/', '\\', ':', '?', '#', '%' or "
    "'..')";

// Wrong type and out of range share one message: for plane.distance both "5" and -1 give the
// range, while 5.5 lies inside the range and fails only for not being whole. A new row needs only
// a pointer, a value and the text after kBench, unless its error line starts differently.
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
    {"/features/1/properties/zones", "\"477fd41c1c\"", kTokens},
    {"/features/1/properties/zones", "[\"477fd41c1\"]", kTokens + "; '477fd41c1' is none"},
    {"/features/1/properties/zones", "[\"___\"]", kTokens + "; '___' is none"},
    {"/features/1/properties/zones", "[\"477FD41C1C\"]", kTokens + "; '477FD41C1C' is none"},
    {"/features/1/properties/radius", "1001", "radius: expected a number from 0 to 1000"},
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
    {"/features/1/properties/coordinates/longitude", "11.281",
     "coordinates.longitude: expected the geometry's longitude (11.28), or nothing"},
    {"/features/1/properties/coordinates/height", "true",
     "coordinates.height: expected a number from -1000 to 1000"},
    {"/features/1/properties/coordinates/turned", "\"yes\"",
     "coordinates.turned: expected true or false"},
    {"/features/1/properties/coordinates/scaleIncrement", "2000",
     "coordinates.scaleIncrement: expected a number from -1000 to 1000"},
    {"/features/1/properties/model", "\"../Bench.glb\"", "model: " + kPlainName},
    {"/features/1/properties/model", "\"models/Bench.glb\"", "model: " + kPlainName},
    {"/features/1/properties/model", "\"C:\\\\Bench.glb\"", "model: " + kPlainName},
    {"/features/1/properties/model", "\"\"", "model: " + kPlainName},
    {"/features/1/properties/model", "\"https:evil.example\"", "model: " + kPlainName},
    {"/features/1/properties/model", "\"Bench.glb?v=2\"", "model: " + kPlainName},
    {"/features/1/properties/model", "\"Bench\\u0000.glb\"", "model: " + kPlainName},
    {"/features/1/properties/base", "\"Ground\"", "base: expected ground or point"},
    {"/features/1/properties/base", "null", "base: expected ground or point"},
    {"/features/1/properties/height", "0", "height: expected a number from 0.01 to 1000"},
    {"/features/1/properties/height", "\"2 m\"", "height: expected a number from 0.01 to 1000"},
    {"/features/1/properties/sound", "\"Bench.ogg\"", "sound: expected an object or null"},
    {"/features/1/properties/sound/file", "\"/etc/passwd\"", "sound.file: " + kPlainName},
    {"/features/1/properties/sound/file", "\"file:bench.ogg\"", "sound.file: " + kPlainName},
    {"/features/1/properties/sound/rolloff", "\"Linear\"",
     "sound.rolloff: expected logarithmic, linear or custom"},
    {"/features/1/properties/sound/minDistance", "-1",
     "sound.minDistance: expected a number from 0 to 10000"},
    {"/features/1/properties/sound/maxDistance", "0.5",
     "sound.maxDistance: expected a number from 1 to 10000"},
    {"/features/1/properties/anchored", "null", "anchored: expected true or false"},
    // What a name may not hold: a forged log line, a terminal escape, text drawn reversed.
    {"/features/1/properties/name", "\"Bench\\nARobjPlacement: Obj Forged placed\"",
     "parks.geojson: feature 1: property name: expected printable text (no control or "
     "bidirectional characters)"},
    {"/features/1/properties/name", "\"\\u001b[31mBench\"",
     "parks.geojson: feature 1: property name: expected printable text (no control or "
     "bidirectional characters)"},
    {"/features/1/properties/name", "\"\\u202ehcneB\"",
     "parks.geojson: feature 1: property name: expected printable text (no control or "
     "bidirectional characters)"},
    {"/features/1/properties/name", "\"Fountain\"",
     "parks.geojson: feature 1 (Fountain): property name: expected a name of its own; feature 0 "
     "is Fountain too"},
    // A misspelt property is refused with the one it most likely meant.
    {"/features/1/properties/plane/scaleIncrment", "2",
     "plane.scaleIncrment: unknown; did you mean plane.scaleIncrement?"},
    {"/features/1/properties/zone", "[]", "zone: unknown; did you mean zones?"},
    {"/features/1/properties/sound/Rolloff", "\"linear\"",
     "sound.Rolloff: unknown; did you mean sound.rolloff?"},
    {"/features/1/geometry/coordinate", "[]",
     "geometry.coordinate: unknown; did you mean geometry.coordinates?"},
    {"/zoneHld", "8", "parks.geojson: property zoneHld: unknown; did you mean zoneHold?"},
    {"/features/1/propertes", "{}",
     "parks.geojson: feature 1: property propertes: unknown; did you mean properties?"},
    {"/zoneHold", "-1", "parks.geojson: property zoneHold: expected a number from 0 to 86400"},
    {"/maxAccuracy", "\"50\"",
     "parks.geojson: property maxAccuracy: expected a number from 0 to 100000"},
    {"/name", "\"Park\\u2066 walk\"",
     "parks.geojson: property name: expected printable text (no control or bidirectional "
     "characters)"},
    // The geometry is where the object stands; the file may only repeat it.
    {"/features/1/properties/coordinates/latitude", "44.6",
     "coordinates.latitude: expected the geometry's latitude (44.501), or nothing"},
};

// Each row starts from a fresh good collection, so exactly one thing is wrong and the whole error
// line can be compared.
TEST(SiteFile, EachBadValueIsOneLineNamingTheFileTheFeatureAndTheProperty) {
  for (const ErrorCase& error : kErrorCases) {
    // Names the row in a failure, as all rows share the same assertions.
    SCOPED_TRACE(std::string(error.pointer) + " = " + error.value);
    json collection = GoodCollection();
    // Indexing by pointer replaces a member that exists and adds one that does not. So /zoneHld
    // puts a misspelt key into an otherwise good collection, and /features/1/properties/radius
    // adds a radius next to the zones.
    collection[json::json_pointer(error.pointer)] = json::parse(error.value);
    const Result<SiteFile> sites = ParseSiteFile(collection.dump(), "parks.geojson");
    // Leaves the whole test, so the rows after a wrongly accepted value are not tried; a mere
    // difference in the text below lets the loop go on.
    ASSERT_FALSE(sites.ok());
    // A row that begins with the file's label is already complete; any other is the tail of a
    // Bench error and gets the prefix here.
    const std::string expected = error.message.starts_with("parks.geojson")
                                     ? error.message
                                     : std::string(kBench) + error.message;
    EXPECT_EQ(sites.error(), expected);
  }
}

// Raw texts instead of an edited json value, because a json object can hold neither a cut-off
// document nor the same member twice.
TEST(SiteFile, ACollectionThatIsNoneIsRefused) {
  const struct {
    // The rows also fix which error wins. A misspelt "feature" is reported before the missing
    // features array, and a member given twice before the array's emptiness. Bytes count from 1:
    // the cut-off text is 43 bytes long, so its error is at 44, and the empty text fails at 1. The
    // second "features" opens at byte 47.
    const char* text;
    const char* message;
  } kCases[] = {
      {R"({"type": "FeatureCollection", "features": []})", "f: expected at least one feature"},
      {R"({"type": "Feature", "features": []})", "f: expected a GeoJSON FeatureCollection"},
      {R"([])", "f: expected a GeoJSON FeatureCollection"},
      {R"({"type": "FeatureCollection"})",
       "f: expected a FeatureCollection with an array of features"},
      {R"({"type": "FeatureCollection", "feature": []})",
       "f: property feature: unknown; did you mean features?"},
      {R"({"type": "FeatureCollection", "features": [)", "f: not JSON: at byte 44"},
      {"", "f: not JSON: at byte 1"},
      {R"({"type": "FeatureCollection", "features": [], "features": []})",
       "f: member \"features\" given twice at byte 47"},
  };
  for (const auto& error : kCases) {
    SCOPED_TRACE(error.text);
    const Result<SiteFile> sites = ParseSiteFile(error.text, "f");
    ASSERT_FALSE(sites.ok());
    EXPECT_EQ(sites.error(), error.message);
  }
}

// Whole structs are compared where possible, so a field left out of an expected value must hold
// its default too.
TEST(SiteFile, MissingPropertiesTakeTheirDefaults) {
  const Result<SiteFile> file = ReadSiteFile(kFixtures + "/three_sites.geojson");
  ASSERT_TRUE(file.ok()) << file.error();
  // This reference and the ones below point into what file owns, so file has to outlive them.
  const std::shared_ptr<const SiteTable>& table = file->table;
  EXPECT_EQ(file->walk, WalkSettings{});
  EXPECT_EQ(file->name, "");
  const std::vector<SiteEntry>& sites = table->sites();
  // Asserted, not just expected, because the lines below index up to sites[2].
  ASSERT_EQ(sites.size(), 3u);
  const SiteEntry& fountain = sites[0];
  EXPECT_EQ(fountain.name, "Fountain");
  // The same cell that a radius of 0 gives for 44.5, 11.28 in the radius test below.
  EXPECT_EQ(fountain.zones, std::vector<std::string>{"477fd41ed4"});
  EXPECT_EQ(fountain.plane,
            (SitePlacement{.placement = {.meters = 4, .height = 1}, .scaleIncrement = 2}));
  EXPECT_EQ(fountain.coordinates,
            (SitePlacement{.placement = {.latitude = 44.5f, .longitude = 11.28f, .height = 3}}));
  // The default model is the site's name with .glb added.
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
  // The lookup gives the site's index in the table: this token is the second zone of sites[2], so
  // any zone of a site must find it, not only the first.
  EXPECT_EQ(table->SiteOfZone("477fd41c04"), 2u);
}

// Covers the two values of Bench that differ from Fountain's defaults of ground and no height.
TEST(SiteFile, AModelCanStandAtItsPointAndBeFittedToAHeight) {
  const Result<SiteFile> file = ParseSiteFile(GoodCollection().dump(), "f");
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(file->table->sites()[1].base, SiteBase::kPoint);
  EXPECT_EQ(file->table->sites()[1].height, 2.0f);
}

TEST(SiteFile, TwoSitesClaimingOneZoneIsAnErrorOfTheFile) {
  json collection = GoodCollection();
  // A braced list with a single string becomes a JSON array of one, the form zones needs. Bench
  // already holds this token.
  collection["features"][0]["properties"]["zones"] = {"477fd41c1c"};
  const std::string path = ::testing::TempDir() + "/duplicate.geojson";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(path) << collection.dump();
  const Result<SiteFile> file = ReadSiteFile(path);
  ASSERT_FALSE(file.ok());
  // The clash belongs to no single feature, so the line names the file and both sites, in file
  // order, with no feature number.
  EXPECT_EQ(file.error(), path + ": zone 477fd41c1c is claimed by both Fountain and Bench");
}

TEST(SiteFile, AnUnreadableFileIsNamed) {
  const Result<SiteFile> file = ReadSiteFile("/nonexistent/sites.geojson");
  ASSERT_FALSE(file.ok());
  EXPECT_EQ(file.error(), "/nonexistent/sites.geojson: cannot open the site file");
}

// Comparing the text of a second writing as well as the values catches numbers that change their
// spelling on each trip.
TEST(SiteFile, SitesAndWalkSettingsWrittenOutReadBackAsTheyWereAndWriteTheSameText) {
  const std::vector<SiteEntry> builtIn = BuiltInSites();
  // One round with the defaults, one with both settings changed, so that a setting the writer
  // drops would show.
  for (const WalkSettings& walk : {WalkSettings{}, WalkSettings{8, 50}}) {
    const std::string text = WriteSiteFile(builtIn, walk);
    const Result<SiteFile> read = ParseSiteFile(text, "export");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->table->sites(), builtIn);
    EXPECT_EQ(read->walk, walk);
    EXPECT_EQ(WriteSiteFile(read->table->sites(), read->walk), text);
  }
  const std::string text = WriteSiteFile(builtIn);
  // Written without walk settings, the file still states the defaults: no hold, and null for no
  // accuracy limit.
  EXPECT_THAT(text, HasSubstr("\"zoneHold\": 0,\n  \"maxAccuracy\": null,\n"));
  // GeoJSON puts longitude first. Ten spaces are five levels of two, and the comma and line break
  // right after the digits leave no room for extra decimals.
  EXPECT_THAT(text, HasSubstr("\"coordinates\": [\n          11.282365,\n          44.499367\n"));
  // The geometry alone says where a site is: nothing for an author to move and forget.
  EXPECT_THAT(text, Not(HasSubstr("\"latitude\"")));
}

TEST(SiteFile, TheCollectionCarriesTheWalkSettingsAndTheGuidesName) {
  json collection = GoodCollection();
  collection["zoneHold"] = 8;
  collection["maxAccuracy"] = 25.5;
  collection["name"] = "Giardini Walk";
  collection["shortName"] = "Giardini";
  const Result<SiteFile> file = ParseSiteFile(collection.dump(), "f");
  ASSERT_TRUE(file.ok()) << file.error();
  // The hold comes first, then the accuracy, which may be a fraction.
  EXPECT_EQ(file->walk, (WalkSettings{8, 25.5}));
  EXPECT_EQ(file->name, "Giardini Walk");
  EXPECT_EQ(file->shortName, "Giardini");
}

TEST(SiteFile, ARadiusMakesTheZoneEveryCellTheCircleTouches) {
  json collection = GoodCollection();
  collection["features"][0]["properties"]["radius"] = 0;
  // Bench's zones are removed so that the radius alone decides its cells.
  collection["features"][1]["properties"].erase("zones");
  collection["features"][1]["properties"]["radius"] = 60;
  const Result<SiteFile> file = ParseSiteFile(collection.dump(), "f");
  ASSERT_TRUE(file.ok()) << file.error();
  const std::vector<SiteEntry>& sites = file->table->sites();
  EXPECT_EQ(sites[0].zones, std::vector<std::string>{"477fd41ed4"});
  // The centre's cell leads the list and the others follow, so front() is not simply the smallest
  // token.
  EXPECT_EQ(sites[1].zones.front(), "477fd41ebc");
  EXPECT_GT(sites[1].zones.size(), 3u);
}

TEST(SiteFile, NoNestingOrArrayOutgrowsWhatASiteFileHolds) {
  // Wraps a value so that it starts at byte 155, inside four open levels: collection, features,
  // feature and properties. The byte numbers expected below depend on this exact text.
  const auto withProperty = [](const std::string& value) {
    return R"({"type": "FeatureCollection", "features": [{"type": "Feature", "geometry": {"type": )"
           R"("Point", "coordinates": [0, 0]}, "properties": {"name": "x", "extra": )" +
           value + "}}]}";
  };
  const std::string deep = withProperty(std::string(20000, '[') + std::string(20000, ']'));
  const Result<SiteFile> nested = ParseSiteFile(deep, "f");
  ASSERT_FALSE(nested.ok());
  // Brackets at bytes 155 to 158 fill levels five to eight, so the ninth level opens at 159.
  EXPECT_EQ(nested.error(), "f: more than 8 arrays and objects inside one another at byte 159");

  std::string wide = "[0";
  for (int i = 0; i < 5000000; ++i) wide += ",0";
  const Result<SiteFile> huge = ParseSiteFile(withProperty(wide + "]"), "f");
  ASSERT_FALSE(huge.ok());
  // Item n stands at byte 156 + 2 * (n - 1), which puts item 100001, the first too many, at
  // 200156.
  EXPECT_EQ(huge.error(), "f: more than 100000 items in one array at byte 200156");

  // Circles of the largest radius, each site's own: the cells they make are bounded as well.
  std::string circles = R"({"type": "FeatureCollection", "features": [)";
  // Centres 0.05 degrees apart on the equator are about 5.5 km from each other, so circles of 1 km
  // never share a cell and the error cannot be a zone claimed twice.
  for (int i = 0; i < 1000; ++i) {
    circles += fmt::format(R"({}{{"type": "Feature", "geometry": {{"type": "Point", )"
                           R"("coordinates": [{}, 0]}}, "properties": {{"name": "s{}", )"
                           R"("radius": 1000}}}})",
                           i ? "," : "", i * 0.05, i);
  }
  const Result<SiteFile> circled = ParseSiteFile(circles + "]}", "f");
  ASSERT_FALSE(circled.ok());
  EXPECT_THAT(circled.error(), ::testing::MatchesRegex(
                                   "f: feature [0-9]+ \\(s[0-9]+\\): property zones: expected at "
                                   "most 100000 zone cells in the whole file"));
}

TEST(SiteFile, AHugeFileIsRefusedQuicklyWithoutBeingHeld) {
  const std::string path = ::testing::TempDir() + "/huge.geojson";
  {
    // The inner block closes the stream, so the file is complete on disk before the clock starts.
    std::ofstream out(path);
    out << R"({"type": "FeatureCollection", "features": [)";
    const std::string feature =
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [11.28, 44.5]},)"
        R"( "properties": {"name": "x", "zones": []}},)";
    // Only the features' bytes are counted, and the loop ends once they exceed the limit. The text
    // stops after a comma, so it is not valid JSON, yet the size must be what is reported.
    for (size_t written = 0; written <= kMaxSiteFileBytes; written += feature.size())
      out << feature;
  }
  const auto start = std::chrono::steady_clock::now();
  const Result<SiteFile> file = ReadSiteFile(path);
  ASSERT_FALSE(file.ok());
  EXPECT_THAT(file.error(), HasSubstr("larger than 16777216 bytes"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  std::string many = R"({"type": "FeatureCollection", "features": [)";
  // Runs to kMaxSites inclusive, one feature too many. All are named x, so the expected error also
  // shows that the count is checked before repeated names.
  for (size_t i = 0; i <= kMaxSites; ++i) {
    many +=
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [0, 0]}, "properties": {"name": "x", "zones": []}})";
    many += i == kMaxSites ? "]}" : ",";
  }
  const Result<SiteFile> sites = ParseSiteFile(many, "many");
  ASSERT_FALSE(sites.ok());
  EXPECT_EQ(sites.error(), "many: expected at most 10000 features");
}

}  // namespace
}  // namespace sitewalk
