#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace sitewalk {

// What the visitor can press: an on-screen button, a dialog button (clicked at its centre) or the
// hardware back key.
enum class PressKind { kScreenButton, kDialogButton, kBackKey };

struct PressTarget {
  std::string_view name;  // as typed: "ar", "yes", "back-key"
  PressKind kind;
  std::string_view control;  // the button object's name, or the dialog button's caption
};

// Every press name the device understands, in the order the help text lists them.
extern const PressTarget kPressTargets[9];

// The target of a press name, or nullptr.
const PressTarget* FindPressTarget(std::string_view name);

struct ScriptedPress {
  const PressTarget* target;
  double seconds;  // since the app started
};

// Reads "NAME@SECONDS", e.g. "ar@1" or "yes@4.5"; SECONDS is digits with an optional point and
// exponent ("4.5", "1e2"), no sign, finite.
Result<ScriptedPress> ParsePress(std::string_view text);

// The press names joined by ", ", for help and error texts.
std::string PressNames();

}  // namespace sitewalk
