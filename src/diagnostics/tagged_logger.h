#pragma once

#include "engine/log.h"

// Every class that logs declares
//   static constexpr std::string_view kTAG = "ClassName";
//   static inline LoggerRef mLogger = EngineLogger();
// and at its creation point runs `mLogger = CreateTaggedLogger();`, then logs with
// `mLogger->Log(kTAG, "text")`.

namespace sitewalk {

// A new logger over a new MyLogHandler, which becomes the engine logger's handler.
LoggerRef CreateTaggedLogger();

}  // namespace sitewalk
