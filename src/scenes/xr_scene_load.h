#pragma once

#include <string_view>

namespace sitewalk {

// Starts the AR runtime loader, whose result is not looked at, then replaces the current scene of
// the running engine with the named one at the end of the frame.
void LoadSceneWithXrLoader(std::string_view sceneName);

}  // namespace sitewalk
