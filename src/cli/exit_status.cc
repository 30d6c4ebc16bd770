#include "cli/exit_status.h"

#include "platform/note_sink.h"

namespace sitewalk {

int Fail(const std::string& message) {
  NoteOnStandardError(message);
  return kUsageError;
}

}  // namespace sitewalk
