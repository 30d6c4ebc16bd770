/*
 * Holds the table of press names and turns NAME@SECONDS into a pointer to a table row and a time.
 * Lookup, help and error texts read the same table, so a changed row reaches them together. The
 * table has static storage, so a parsed press may keep its pointer for the whole run.
 */
#include "hosts/sim/press_script.h"

#include <cmath>
#include <optional>

#include "platform/decimal_reader.h"

namespace sitewalk {

// The on-screen names must match the button objects of the scenes; the dialog captions are the
// dialogs' own texts.
const PressTarget kPressTargets[9] = {
    {"ar", PressKind::kScreenButton, "AR button"},
    {"decline", PressKind::kScreenButton, "Decline button"},
    {"reset", PressKind::kScreenButton, "Reset button"},
    {"reload", PressKind::kScreenButton, "Reload button"},
    {"back", PressKind::kScreenButton, "Back button"},
    {"yes", PressKind::kDialogButton, "Yes"},
    {"no-exit", PressKind::kDialogButton, "No-EXIT"},
    {"exit", PressKind::kDialogButton, "EXIT"},
    {"back-key", PressKind::kBackKey, ""},
};

const PressTarget* FindPressTarget(std::string_view name) {
  // The match is exact and case-sensitive: "ar" is found, "AR" is not.
  for (const PressTarget& target : kPressTargets) {
    if (target.name == name) return &target;
  }
  return nullptr;
}

std::string PressNames() {
  std::string names;
  for (const PressTarget& target : kPressTargets) {
    if (!names.empty()) names += ", ";
    names += target.name;
  }
  return names;
}

Result<ScriptedPress> ParsePress(std::string_view text) {
  // With the last '@' as the split, "ar@1@2" has the name "ar@1" and fails as an unknown button;
  // "@1" has an empty name and fails the same way.
  size_t at = text.rfind('@');
  if (at == std::string_view::npos) {
    return Result<ScriptedPress>::Error("press \"" + std::string(text) +
                                        "\" is not NAME@SECONDS (for example ar@1)");
  }
  std::string_view name = text.substr(0, at);
  const PressTarget* target = FindPressTarget(name);
  if (!target) {
    return Result<ScriptedPress>::Error("unknown button \"" + std::string(name) + "\" in press \"" +
                                        std::string(text) + "\"; known: " + PressNames());
  }
  std::string_view seconds = text.substr(at + 1);
  std::optional<double> value = ReadDecimal(seconds, kUnsignedScientificDecimal);
  // Reading a number is not enough: an infinite time would be a press that never comes due.
  if (!value || !std::isfinite(*value)) {
    return Result<ScriptedPress>::Error("time \"" + std::string(seconds) + "\" in press \"" +
                                        std::string(text) + "\" is not a number of seconds >= 0");
  }
  return ScriptedPress{target, *value};
}

}  // namespace sitewalk
