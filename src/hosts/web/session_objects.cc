/*
 * Keeps a list of the clones passed to Cloned. Each FrameEnded drops the ones that are gone, reads
 * the rig offset again and compares fresh marks with the last ones to decide whether the revision
 * moves. Views and SetAnchorPose work with the offset read at the latest FrameEnded: going from
 * world to session space subtracts it, going back adds it. A pose given to SetAnchorPose therefore
 * shows in the revision only after the next FrameEnded.
 */
#include "hosts/web/session_objects.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/sound_source.h"

namespace sitewalk {
namespace {

// Takes off one trailing mark only, so a clone of a clone keeps the inner one; a name without the
// mark comes back whole.
std::string TemplateName(const std::string& cloneName) {
  const std::string_view name = cloneName;
  // The length is tested first: for a shorter name the unsigned subtraction would wrap round and
  // substr would throw.
  if (name.size() >= kCloneMark.size() &&
      name.substr(name.size() - kCloneMark.size()) == kCloneMark) {
    return std::string(name.substr(0, name.size() - kCloneMark.size()));
  }
  return cloneName;
}

ArSession* FindSession(const Engine& engine) {
  for (const auto& object : engine.objects()) {
    if (ArSession* session = object->GetComponent<ArSession>()) return session;
  }
  return nullptr;
}

}  // namespace

const SceneObject* SessionObjects::Drawn(const Tracked& tracked) {
  const SceneObject* object = tracked.object.get();
  if (!object || !object->active() || object->destroyRequested()) return nullptr;
  return object;
}

void SessionObjects::Cloned(SceneObject& clone) {
  Tracked tracked;
  tracked.object = ObjectRef(clone);
  // Ids count up and are not reused, so a late anchor pose for a clone that went cannot move a
  // newer one.
  tracked.id = nextId_++;
  tracked.templateName = TemplateName(clone.name());
  tracked_.push_back(std::move(tracked));
}

void SessionObjects::FrameEnded(Engine& engine) {
  // An inactive object stays in the list, so it comes back into the views under its old id when it
  // is active again.
  std::erase_if(tracked_, [](const Tracked& t) { return t.object.get() == nullptr; });
  if (!tracked_.empty()) {
    // A clone exists only in the AR scene, whose session is found once per load.
    if (session_.get() == nullptr) {
      if (ArSession* session = FindSession(engine)) session_ = *session;
    }
    const ArSession* session = session_.get();
    // Without a session the offset is zero and session space coincides with the world.
    rig_ = session ? session->rigOffset() : glm::vec3(0.0f);
  }
  TakeMarks(newMarks_);
  if (newMarks_ == marks_) return;
  // The swap keeps the storage of both vectors for later frames; the old marks now in newMarks_
  // are cleared by the next TakeMarks.
  std::swap(newMarks_, marks_);
  ++revision_;
}

// Floats are compared exactly, so the smallest movement counts as a change. The template name is
// not part of a mark because it is fixed when the id is given.
bool SessionObjects::Mark::operator==(const Mark& other) const {
  return id == other.id && sessionPose.position == other.sessionPose.position &&
         sessionPose.rotation == other.sessionPose.rotation &&
         sessionPose.localScale == other.sessionPose.localScale && anchored == other.anchored &&
         sounding == other.sounding && rolloffMode == other.rolloffMode &&
         minDistance == other.minDistance && maxDistance == other.maxDistance &&
         playing == other.playing;
}

void SessionObjects::TakeMarks(std::vector<Mark>& marks) const {
  marks.clear();
  for (const Tracked& t : tracked_) {
    const SceneObject* object = Drawn(t);
    if (!object) continue;
    Mark mark{t.id, object->transform(), object->GetComponent<Anchor>() != nullptr};
    // With the object at world x 105 and the rig at 100 the mark holds 5; after a shift of both by
    // -100 it holds 5 - 0, still 5, so the shift alone does not move the revision.
    mark.sessionPose.position -= rig_;
    if (const SoundSource* sound = object->GetComponent<SoundSource>()) {
      mark.sounding = true;
      mark.rolloffMode = sound->rolloffMode;
      mark.minDistance = sound->minDistance;
      mark.maxDistance = sound->maxDistance;
      mark.playing = sound->isPlaying();
    }
    marks.push_back(mark);
  }
}

void SessionObjects::SetAnchorPose(int id, const Transform& sessionPose) {
  auto found =
      std::find_if(tracked_.begin(), tracked_.end(), [id](const Tracked& t) { return t.id == id; });
  if (found == tracked_.end()) return;
  SceneObject* object = found->object.get();
  if (!object || object->GetComponent<Anchor>() == nullptr) return;
  // The inverse of the subtraction in TakeMarks and Views. The scale is left alone, as it belongs
  // to the app and not to the anchor.
  object->transform().position = sessionPose.position + rig_;
  object->transform().rotation = sessionPose.rotation;
}

std::vector<SessionObjects::View> SessionObjects::Views() const {
  std::vector<View> views;
  for (const Tracked& t : tracked_) {
    const SceneObject* object = Drawn(t);
    if (!object) continue;
    View view{t.id, t.templateName, object->transform(), object->GetComponent<Anchor>() != nullptr,
              object->GetComponent<SoundSource>()};
    view.sessionPose.position -= rig_;
    views.push_back(std::move(view));
  }
  return views;
}

}  // namespace sitewalk
