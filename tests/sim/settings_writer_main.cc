// Writes to a settings store until killed, for the crash test: first the acceptance, then the
// counter "writes" = FIRST, FIRST + 1, ... (COUNT writes), one transaction each. Every write that
// SetInt reports as done is announced as the line "<key> <value>" on standard output, written
// unbuffered so that a kill loses no announcement of a finished write.
//
// Usage: settings_writer DIRECTORY FIRST COUNT

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "hosts/sim/sqlite_settings_store.h"

namespace {

void Announce(const std::string& key, int value) {
  const std::string line = key + " " + std::to_string(value) + "\n";
  if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    std::exit(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: settings_writer DIRECTORY FIRST COUNT\n";
    return 2;
  }
  const int first = std::atoi(argv[2]);
  const int count = std::atoi(argv[3]);
  sitewalk::SqliteSettingsStore store(argv[1]);
  try {
    store.SetInt("disclaimerAccept", 1);
    Announce("disclaimerAccept", 1);
    for (int value = first; value < first + count; ++value) {
      store.SetInt("writes", value);
      Announce("writes", value);
    }
  } catch (const sitewalk::SettingsWriteError& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
