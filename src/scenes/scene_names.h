#pragma once

#include <string_view>

namespace sitewalk {

// The scenes of the app, loaded by name. The boot scene is registered first; no code loads it
// by name.
inline constexpr std::string_view kBootScene = "Boot";
inline constexpr std::string_view kMenuScene = "Menu";
inline constexpr std::string_view kMainArScene = "MainARScene";

// The persistent setting that records the acceptance of the notice: 1 = accepted.
inline constexpr std::string_view kDisclaimerAcceptKey = "disclaimerAccept";

}  // namespace sitewalk
