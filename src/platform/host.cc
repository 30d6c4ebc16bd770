#include "platform/host.h"

#include <cstdio>

namespace sitewalk {

void WriteDiagnosticLine(const char* message) {
  std::fprintf(stderr, "sitewalk: %s\n", message);
}

void Host::Diagnostic(const char* message) {
  WriteDiagnosticLine(message);
}

}  // namespace sitewalk
