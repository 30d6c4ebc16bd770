/*
 * Copies one live clone into a plain JavaScript object through embind's val, vectors and rotation
 * as arrays. The numbers are those of the moment of the call, so a later move shows only in a
 * newly built object.
 */
#include "hosts/web/drawable_value.h"

#include <string>

#include "engine/sound_source.h"
#include "platform/named_values.h"

namespace sitewalk {

using emscripten::val;

namespace {

// The page's distance model of each roll-off. A custom curve has no model of its own: it fades as
// the default one does.
constexpr NamedValue<RolloffMode> kDistanceModels[] = {
    {"inverse", RolloffMode::kLogarithmic},
    {"linear", RolloffMode::kLinear},
    {"inverse", RolloffMode::kCustom},
};

}  // namespace

// One push call appends its arguments in order, so (1, 2, 3) becomes [1, 2, 3] in a single call
// into JavaScript.
val Triple(glm::vec3 v) {
  val out = val::array();
  out.call<void>("push", v.x, v.y, v.z);
  return out;
}

val DrawableValue(const SessionObjects::View& view) {
  val drawable = val::object();
  drawable.set("id", view.id);
  drawable.set("template", view.templateName);
  drawable.set("position", Triple(view.sessionPose.position));
  const glm::quat& q = view.sessionPose.rotation;
  val rotation = val::array();
  // Naming the members keeps w last, though glm's quaternion constructor takes w first; the
  // identity gives [0, 0, 0, 1].
  rotation.call<void>("push", q.x, q.y, q.z, q.w);
  drawable.set("rotation", rotation);
  drawable.set("scale", Triple(view.sessionPose.localScale));
  drawable.set("anchored", view.anchored);
  if (const SoundSource* sound = view.sound) {
    val described = val::object();
    described.set("distanceModel", std::string(NameOf(kDistanceModels, sound->rolloffMode)));
    described.set("minDistance", sound->minDistance);
    described.set("maxDistance", sound->maxDistance);
    described.set("playing", sound->isPlaying());
    drawable.set("sound", described);
  } else {
    // A silent clone still gets the key, so the page can test for null.
    drawable.set("sound", val::null());
  }
  return drawable;
}

}  // namespace sitewalk
