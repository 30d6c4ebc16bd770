/*
 * Protects the files a command reads and the results it writes. CheckOutputFiles belongs before
 * the work: it compares names first and then probes whether each output can be written.
 * WriteOutputFile belongs after it and, when the write fails, tries to save the content under a
 * fresh name, so that the result need not be computed again.
 */
#include "cli/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/terminal_text.h"

namespace sitewalk {
namespace {

namespace fs = std::filesystem;

// Whether the two names lead to one file: the same inode when both exist, else the same path once
// links and dots are resolved.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
    // Inode numbers are unique only within one device, so both are compared. This also finds hard
    // links, which no comparison of paths would.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  std::error_code error;
  // weakly_canonical accepts a path whose last parts do not exist yet, where canonical would fail.
  fs::path resolvedA = fs::weakly_canonical(a, error);
  if (error) return false;
  fs::path resolvedB = fs::weakly_canonical(b, error);
  return !error && resolvedA == resolvedB;
}

// Why `path` cannot be written, if it cannot. A file that is not there yet is created and removed.
std::optional<std::string> CannotWrite(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
    // An existing file is examined without being opened, so the check leaves its content alone.
    if (::access(path.c_str(), W_OK) != 0) return std::strerror(errno);
    return std::nullopt;
  }
  // O_EXCL makes the open fail if the file has appeared since the stat, so the unlink below
  // removes only a file created here.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(path.c_str());
  return std::nullopt;
}

Status WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    // write may take fewer bytes than asked for; the loop drops those taken and goes on with the
    // rest. EINTR means a signal came before any byte was written, so the call is repeated.
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Status::Error(std::strerror(errno));
    content.remove_prefix(static_cast<size_t>(written));
  }
  return Status();
}

Status WriteFile(const std::string& path, std::string_view content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Status::Error(std::strerror(errno));
  Status written = WriteAll(fd, content);
  // close can report a write error that was held back, so it counts as a failure too. It is called
  // first in the condition so that the descriptor is released after a failed write as well; the
  // earlier error is then the one returned.
  if (::close(fd) != 0 && written) return Status::Error(std::strerror(errno));
  return written;
}

// A new file named from `pattern`, which ends in XXXXXX and then `suffix`, holding `content`.
std::optional<std::string> Keep(std::string pattern, const std::string& suffix,
                                std::string_view content) {
  pattern += "XXXXXX" + suffix;
  // mkstemps replaces the six X's in place, so `pattern` afterwards holds the name of the new
  // file. The suffix length tells it where the X's end.
  const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return std::nullopt;
  const bool written = WriteAll(fd, content).ok();
  if (::close(fd) == 0 && written) return pattern;
  ::unlink(pattern.c_str());
  return std::nullopt;
}

std::string TemporaryDirectory() {
  const char* set = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return set != nullptr && *set != '\0' ? set : "/tmp";
}

}  // namespace

Status CheckOutputFiles(const std::vector<NamedFile>& inputs,
                        const std::vector<NamedFile>& outputs) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    const NamedFile& output = outputs[i];
    for (const NamedFile& input : inputs) {
      if (SameFile(output.path, input.path)) {
        return Status::Error(std::string(output.what) + ": " + ForTerminal(output.path) +
                             " is the " + std::string(input.what) + "; refusing to overwrite it");
      }
    }
    // Only earlier outputs are compared, so each pair is checked once.
    for (size_t j = 0; j < i; ++j) {
      if (SameFile(output.path, outputs[j].path)) {
        return Status::Error(std::string(outputs[j].what) + " and " + std::string(output.what) +
                             " name the same file " + ForTerminal(output.path));
      }
    }
  }
  // A second loop, so that a clash of names is reported before any probe creates a file.
  for (const NamedFile& output : outputs) {
    if (std::optional<std::string> why = CannotWrite(output.path)) {
      return Status::Error(std::string(output.what) + ": cannot create " +
                           ForTerminal(output.path) + ": " + *why);
    }
  }
  return {};
}

Status WriteOutputFile(std::string_view what, const std::string& path, std::string_view content) {
  const Status written = WriteFile(path, content);
  if (written) return written;
  std::string error =
      "cannot write " + std::string(what) + " " + ForTerminal(path) + ": " + written.error();
  // For out/walk.html the stem is "walk" and the suffix ".html", so the first try is
  // out/walk.XXXXXX.html with the X's filled in.
  const fs::path requested(path);
  const std::string suffix = requested.extension().string();
  const std::string stem = requested.stem().string();
  std::optional<std::string> kept =
      Keep((requested.parent_path() / (stem + ".")).string(), suffix, content);
  if (!kept) kept = Keep(TemporaryDirectory() + "/sitewalk-" + stem + ".", suffix, content);
  if (kept) error += "; kept it in " + ForTerminal(*kept);
  return Status::Error(error);
}

}  // namespace sitewalk
