#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace sitewalk {

// A file the command reads or writes, and what it is: "input track", or the option that names an
// output.
struct NamedFile {
  std::string_view what;
  std::string path;
};

// Before a run: refuses an output that is one of `inputs` (the same file, whatever links lead to
// it) or that another output names too, and one that cannot be created or written. Creates
// nothing that stays. The error is one line: "--report: walk.gpx is the input track; refusing to
// overwrite it", "--events and --report name the same file out.json", "--report: cannot create
// /nonexistent/walk.html: No such file or directory".
Status CheckOutputFiles(const std::vector<NamedFile>& inputs,
                        const std::vector<NamedFile>& outputs);

// Writes `content` to `path`, replacing the file. When that fails, what was to be written is kept
// in a new file beside it (PATH without its extension, a dot and six characters, the extension),
// else in the temporary directory (sitewalk-NAME the same way), and the error says where:
// "cannot write WHAT PATH: why; kept it in OTHER"; without a place to keep it, only the first part.
Status WriteOutputFile(std::string_view what, const std::string& path, std::string_view content);

}  // namespace sitewalk
