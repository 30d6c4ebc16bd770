#include "cli/cell_command.h"

#include <sstream>
#include <vector>

#include "cli/numbers.h"
#include "geofence/s2_geofence.h"
#include "platform/result.h"

namespace sitewalk {
namespace {

Result<std::string> TokenOf(const std::string& latitudeText, const std::string& longitudeText,
                            int level) {
  Result<float> latitude = ParseDecimalFloat(latitudeText, "latitude");
  if (!latitude) return Result<std::string>::Error(latitude.error());
  Result<float> longitude = ParseDecimalFloat(longitudeText, "longitude");
  if (!longitude) return Result<std::string>::Error(longitude.error());
  return S2Geofence::CellIdFromCoord(static_cast<double>(*latitude),
                                     static_cast<double>(*longitude), level);
}

}  // namespace

int RunCellCommand(const std::optional<std::string>& latitude,
                   const std::optional<std::string>& longitude, int level, std::istream& in,
                   std::FILE* out, std::FILE* err) {
  if (latitude && longitude) {
    Result<std::string> token = TokenOf(*latitude, *longitude, level);
    if (!token) {
      std::fprintf(err, "sitewalk cell: %s\n", token.error().c_str());
      return 2;
    }
    std::fprintf(out, "%s\n", token->c_str());
    return 0;
  }
  int status = 0;
  std::string line;
  long long number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    if (words.empty()) continue;
    Result<std::string> token = Result<std::string>::Error("expected \"lat lon [level]\"");
    if (words.size() == 2 || words.size() == 3) {
      int lineLevel = level;
      Result<long long> parsed =
          words.size() == 3 ? ParseInteger(words[2], "level", 0, 30) : Result<long long>(level);
      if (parsed) {
        lineLevel = static_cast<int>(*parsed);
        token = TokenOf(words[0], words[1], lineLevel);
      } else {
        token = Result<std::string>::Error(parsed.error());
      }
    }
    if (!token) {
      std::fprintf(err, "sitewalk cell: stdin:%lld: %s\n", number, token.error().c_str());
      status = 2;
      continue;
    }
    std::fprintf(out, "%s\n", token->c_str());
  }
  return status;
}

}  // namespace sitewalk
