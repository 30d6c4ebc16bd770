#pragma once

#include <string_view>

namespace sitewalk {

// The Android runtime permissions the app knows by name.
inline constexpr std::string_view kFineLocationPermission =
    "android.permission.ACCESS_FINE_LOCATION";
// Asked for by the AR platform itself, never by the app.
inline constexpr std::string_view kCameraPermission = "android.permission.CAMERA";

}  // namespace sitewalk
