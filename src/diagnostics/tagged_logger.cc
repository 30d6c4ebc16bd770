/*
 * Each call installs another pass-through handler and wraps it in a new logger.
 */
#include "diagnostics/tagged_logger.h"

#include "diagnostics/my_log_handler.h"

namespace sitewalk {

LoggerRef CreateTaggedLogger() {
  return std::make_shared<Logger>(MyLogHandler::Create());
}

}  // namespace sitewalk
