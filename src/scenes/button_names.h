#pragma once

#include <string_view>

namespace sitewalk {

// The on-screen button objects of the scenes.
inline constexpr std::string_view kArButtonObject = "AR button";
inline constexpr std::string_view kDeclineButtonObject = "Decline button";
inline constexpr std::string_view kResetButtonObject = "Reset button";
inline constexpr std::string_view kReloadButtonObject = "Reload button";
inline constexpr std::string_view kBackButtonObject = "Back button";
}  // namespace sitewalk
