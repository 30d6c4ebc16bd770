// libFuzzer entry: a site file's bytes, as the command reads a file and the page hands the core
// what it fetched. Whatever the bytes, the reader answers with a file or one line, and a file it
// accepts writes out as text that reads back as the same sites and walk and writes the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sites/site_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sitewalk::Result<sitewalk::SiteFile> file = sitewalk::ParseSiteFile(text, "f");
  if (!file) {
    if (file.error().empty() || file.error().find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const std::string written = sitewalk::WriteSiteFile(file->table->sites(), file->walk);
  const sitewalk::Result<sitewalk::SiteFile> again = sitewalk::ParseSiteFile(written, "f");
  if (!again || again->table->sites() != file->table->sites() || !(again->walk == file->walk) ||
      sitewalk::WriteSiteFile(again->table->sites(), again->walk) != written) {
    std::abort();
  }
  return 0;
}
