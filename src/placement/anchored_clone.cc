/*
 * Finishes a placement once its position is known: it works out the rotation, clones the template,
 * makes sure of an anchor and starts the sound. The anchor comes before the first log line because
 * that line prints it.
 */
#include "placement/anchored_clone.h"

#include <string>

#include "engine/ar.h"
#include "engine/engine.h"
#include "engine/sound_source.h"
#include "placement/placement_state.h"
#include "platform/text_forms.h"

namespace sitewalk {
namespace {

// Exactly 180 degrees about y; built from Euler angles it would carry a rounding residue in w.
constexpr glm::quat kHalfTurn(0.0f, 0.0f, 1.0f, 0.0f);

}  // namespace

// Multiplying on the right applies the half turn in the object's own frame, so a tilted object
// turns about its own vertical axis and not the world's.
glm::quat PlacementRotation(glm::quat own, bool turned) {
  return turned ? own * kHalfTurn : own;
}

SceneObject& PlaceAnchoredClone(Logger& logger, const SceneObject& objectTemplate,
                                glm::vec3 position, glm::quat rotation) {
  SceneObject& clone = objectTemplate.engine().Clone(objectTemplate, position, rotation);
  if (clone.GetComponent<Anchor>() == nullptr) clone.AddComponent<Anchor>();
  const Anchor& anchor = *clone.GetComponent<Anchor>();
  logger.Log(kPlacementTag, "Obj " + objectTemplate.ToString() + " placed at " +
                                FormatPosition(position) + " with anchor " + anchor.ToString());
  // A clone without a sound source gives null here and stays silent, with no second log line.
  if (SoundSource* sound = clone.GetComponent<SoundSource>()) {
    sound->Play();
    logger.Log(kPlacementTag, "Audio Started with rolloff mode  " +
                                  std::string(RolloffModeName(sound->rolloffMode)) + " maxdist " +
                                  FormatFloat(sound->maxDistance) + " and mindist " +
                                  FormatFloat(sound->minDistance) + " ");
  }
  return clone;
}

}  // namespace sitewalk
