/*
 * Pairs the object name of each on-screen button with the text it shows. The scene builders create
 * the object under the first and set the second as its caption, so a caption can change without
 * renaming the object. The menu uses the AR and decline pairs, the AR scene the other three.
 */
#pragma once

#include <string_view>

namespace sitewalk {

// The on-screen button objects of the scenes, and the caption each shows.
inline constexpr std::string_view kArButtonObject = "AR button";
inline constexpr std::string_view kArButtonCaption = "Start the walk (AR)";
inline constexpr std::string_view kDeclineButtonObject = "Decline button";
inline constexpr std::string_view kDeclineButtonCaption = "Decline";
inline constexpr std::string_view kResetButtonObject = "Reset button";
inline constexpr std::string_view kResetButtonCaption = "Reset";
inline constexpr std::string_view kReloadButtonObject = "Reload button";
inline constexpr std::string_view kReloadButtonCaption = "Reload";
inline constexpr std::string_view kBackButtonObject = "Back button";
inline constexpr std::string_view kBackButtonCaption = "Back";

}  // namespace sitewalk
