/*
 * Maps integer settings to prefixed text entries behind the page bridge, reading missing or
 * malformed text as 0 and turning a refused write into an exception.
 */
#include "hosts/web/web_settings_store.h"

#include <charconv>
#include <optional>
#include <string>

#include "hosts/web/page_bridge.h"

namespace sitewalk {
namespace {

std::string StorageKey(std::string_view key) {
  return std::string(WebSettingsStore::kKeyPrefix) + std::string(key);
}

}  // namespace

int WebSettingsStore::GetInt(std::string_view key) {
  const std::optional<std::string> stored = bridge_.SettingsGet(StorageKey(key));
  if (!stored) return 0;
  int value = 0;
  const char* end = stored->data() + stored->size();
  auto [stop, error] = std::from_chars(stored->data(), end, value);
  // Both tests are needed: from_chars takes the leading digits of "12abc" without an error but
  // stops at the 'a', so that text reads as 0 and not as 12.
  return error == std::errc() && stop == end ? value : 0;
}

void WebSettingsStore::SetInt(std::string_view key, int value) {
  const std::string storageKey = StorageKey(key);
  if (!bridge_.SettingsSet(storageKey, std::to_string(value))) {
    throw SettingsWriteError("cannot write setting \"" + std::string(key) +
                             "\" to the browser's local storage (" + storageKey +
                             "): the browser refused it");
  }
}

}  // namespace sitewalk
