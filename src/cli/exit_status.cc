#include "cli/exit_status.h"

#include <cstdio>

namespace sitewalk {

int Fail(const std::string& message) {
  std::fprintf(stderr, "sitewalk: %s\n", message.c_str());
  return kUsageError;
}

}  // namespace sitewalk
