#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace sitewalk {

// "(x, y, z)" with exactly one decimal each and a point as separator, e.g. "(0.0, 1.5, 5.0)".
std::string FormatPosition(glm::vec3 position);

// The shortest text that reads back as the same float, e.g. "2", "0.1", "31.5".
std::string FormatFloat(float value);

// The same for a double, e.g. "-90", "0.1", "1e+20".
std::string FormatDouble(double value);

// General form with at most `digits` significant digits, trailing zeros dropped: 11.28771 for
// 11.287714 at 7 digits.
std::string FormatSignificant(double value, int digits);

}  // namespace sitewalk
