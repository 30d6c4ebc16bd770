// Inputs that fuzz runs (scripts/fuzz.sh) found, replayed through the fuzz targets' own checks,
// built here with the rest of the tests and without the fuzzer. A target stops the process when a
// check fails, so each row runs in a child process of its own and passes when that child ends
// normally; what the target printed shows in the failure.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// The fuzz targets' entry points, renamed for this build (see CMakeLists.txt).
extern "C" int OptionsFuzzOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int SiteFileFuzzOneInput(const std::uint8_t* data, std::size_t size);

namespace sitewalk {
namespace {

using FuzzEntry = int (*)(const std::uint8_t*, std::size_t);

struct Finding {
  const char* what;  // the failure as first seen
  FuzzEntry target;
  std::string_view input;
};

// Inputs as the fuzzer writes them; for options_fuzz, the frame budget byte, then the words of
// the command line, one a line; for site_file_fuzz, the site file.
constexpr Finding kFindings[] = {
    {"--until beyond the frame counter's range: float to int64 conversion out of range in "
     "RunVisit, and no frame run",
     OptionsFuzzOneInput, std::string_view("\x10--until\n1e308")},
    {"--until times --fps just beyond the frame counter's range", OptionsFuzzOneInput,
     std::string_view("\x10--until=1e17\n--fps\n100")},
    {"a site named with a final point: its default model \"a..glb\", which no file may be named",
     SiteFileFuzzOneInput,
     R"({"type": "FeatureCollection", "features": [{"type": "Feature", "geometry": {"type": )"
     R"("Point", "coordinates": [0, 0]}, "properties": {"name": "a.", "sound": {}}}]})"},
    {"a member given twice whose name holds a newline: a message of two lines",
     SiteFileFuzzOneInput, R"({"a\n": 1, "a\n": 2})"},
};

TEST(FuzzRegressions, EveryFoundInputPassesItsTargetsChecks) {
  for (const Finding& finding : kFindings) {
    SCOPED_TRACE(finding.what);
    EXPECT_EXIT(
        {
          finding.target(reinterpret_cast<const std::uint8_t*>(finding.input.data()),
                         finding.input.size());
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace sitewalk
