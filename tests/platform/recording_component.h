/*
 * A probe component that turns the engine's calls into text, so tests can compare their order and
 * count as plain string lists.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

namespace sitewalk::testing {

// Writes each hook call it receives, as "<name>.<hook>", to a shared journal.
class RecordingComponent : public ComponentOf<RecordingComponent> {
 public:
  // The journal is borrowed and must outlive the component; a copy writes to the same one.
  RecordingComponent(std::vector<std::string>& journal, std::string name)
      : journal_(&journal), name_(std::move(name)) {}

  int value = 0;

 protected:
  HookSet Hooks() const override { return {.frame = true, .gui = true}; }
  void OnCreate() override { Note("create"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnGui() override { Note("gui"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* hook) { journal_->push_back(name_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string name_;
};

}  // namespace sitewalk::testing
