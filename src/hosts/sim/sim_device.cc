/*
 * Runs the simulated phone frame by frame. BeforeFrame moves the one clock that the location, AR
 * and permission services share, then delivers permission answers, then makes the scripted presses
 * that have fallen due. Presses wait in a queue sorted by time, and one that finds no usable
 * button ends as a note, not an error.
 */
#include "hosts/sim/sim_device.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "platform/text_forms.h"

namespace sitewalk {
namespace {

std::string Describe(const ScriptedPress& press) {
  return "press \"" + std::string(press.target->name) + "\" at " +
         FormatSignificant(press.seconds, 15) + " s";
}

}  // namespace

// The services keep references to the clock and the walks, so those members are declared, and thus
// built, before them.
SimDevice::SimDevice(Walker truePath, Walker fixes, SettingsStore& settings,
                     const SimDeviceConfig& config, SimServices services)
    : truePath_(std::move(truePath)),
      fixes_(std::move(fixes)),
      settings_(settings),
      location_(fixes_, clock_, config.location),
      services_(std::move(services)),
      ar_(truePath_, clock_, config.ar),
      permissions_(clock_, config.permissions),
      dialogs_(config.screenWidth, config.screenHeight) {}

SimDevice::~SimDevice() = default;

void SimDevice::ExtendTruePath(const WalkPoint& point) {
  truePath_.Append(point);
}

void SimDevice::ExtendFixes(const WalkPoint& point) {
  fixes_.Append(point);
}

void SimDevice::SchedulePress(const ScriptedPress& press) {
  // Finding the first strictly later press puts equal times in scheduling order: a new press at 2
  // s goes after those already queued for 2 s.
  auto later = std::upper_bound(
      presses_.begin(), presses_.end(), press,
      [](const ScriptedPress& a, const ScriptedPress& b) { return a.seconds < b.seconds; });
  presses_.insert(later, press);
}

void SimDevice::PressNow(const PressTarget& target) {
  // Only the target's address is queued, so the target must live until the press is made.
  SchedulePress({&target, clock_.now});
}

void SimDevice::BeforeFrame(Engine& engine) {
  // Must come first: permission answers and presses are both judged due against this time.
  clock_.now = engine.time();
  permissions_.DeliverDue();
  size_t due = 0;
  while (due < presses_.size() && presses_[due].seconds <= clock_.now) ++due;
  // Due presses leave the queue before any is made, so one scheduled during a press cannot disturb
  // this loop and waits for the next frame.
  std::vector<ScriptedPress> pressing(presses_.begin(), presses_.begin() + due);
  presses_.erase(presses_.begin(), presses_.begin() + due);
  for (const ScriptedPress& press : pressing) Press(engine, press);
}

void SimDevice::AfterFrame(Engine& engine) {
  if (onFrameEnd) onFrameEnd(engine);
}

void SimDevice::ObjectCloned(SceneObject& clone) {
  if (onClone) onClone(clone);
}

void SimDevice::Note(std::string_view note) {
  if (services_.notes) services_.notes(note);
}

void SimDevice::Press(Engine& engine, const ScriptedPress& press) {
  auto problem = [&](const std::string& what) { Note(Describe(press) + ": " + what); };
  const PressTarget& target = *press.target;
  switch (target.kind) {
    case PressKind::kScreenButton: {
      Button* button = FindButton(engine, target.control);
      if (!button) {
        problem("no \"" + std::string(target.control) + "\" on screen");
      } else if (!button->Press()) {
        problem("\"" + std::string(target.control) + "\" is not interactable");
      }
      break;
    }
    case PressKind::kDialogButton:
      if (!dialogs_.ClickButton(target.control)) {
        problem("no dialog button \"" + std::string(target.control) + "\" on screen");
      }
      break;
    case PressKind::kBackKey:
      engine.PressKey(KeyCode::kEscape);
      break;
  }
}

}  // namespace sitewalk
