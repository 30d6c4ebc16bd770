/*
 * Keeps a record of each clone from its creation to its removal. Cloned opens a record with just
 * the names and queues it in `fresh_`; at the end of the frame CompleteFresh fills in the rest and
 * moves surviving clones to `live_`, where NoteGone later finds those that have gone. Records stay
 * in `placements_` after removal.
 */
#include "visit/visit_recorder.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "placement/ar_obj_placement.h"
#include "placement/ar_obj_placement_gps.h"

namespace sitewalk {
namespace {

constexpr std::string_view kCloneMark = " (clone)";

// "Medusa (clone)" gives "Medusa"; a name without the mark comes back whole.
std::string TemplateName(const std::string& cloneName) {
  if (cloneName.size() >= kCloneMark.size() &&
      cloneName.compare(cloneName.size() - kCloneMark.size(), kCloneMark.size(), kCloneMark) == 0) {
    return cloneName.substr(0, cloneName.size() - kCloneMark.size());
  }
  return cloneName;
}

float YawDegrees(const Transform& transform) {
  glm::vec3 forward = transform.forward();
  // With x first the angle runs from +z towards +x: facing +x gives 90, facing -x gives -90,
  // returned as 270.
  float degrees = std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
  return degrees < 0 ? degrees + 360.0f : degrees;
}

}  // namespace

std::string ControllerZone(PlacementController controller) {
  return controller == PlacementController::kPlane ? ARobjPlacement::geoFenceCell
                                                   : ARobjPlacementGPS::geoFenceCell;
}

void VisitRecorder::Cloned(SceneObject& clone) {
  PlacementRecord record;
  record.object = clone.name();
  record.site = TemplateName(clone.name());
  placements_.push_back(std::move(record));
  // Keeps an index, since a pointer into `placements_` would dangle once the vector grows.
  fresh_.push_back({clone, placements_.size() - 1});
}

void VisitRecorder::NoteGone(const Engine& engine) {
  for (size_t i = 0; i < live_.size();) {
    if (live_[i].object) {
      ++i;
      continue;
    }
    placements_[live_[i].record].removedAt = engine.time();
    // `i` stays put, because erasing slides the next entry into its place.
    live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void VisitRecorder::CompleteFresh(const Engine& engine, const Whereabouts& here) {
  for (const Live& entry : fresh_) {
    PlacementRecord& record = placements_[entry.record];
    record.placedAt = engine.time();
    record.placedFrame = engine.frameCount();
    record.zone = zone_ ? zone_() : std::string();
    record.visitor = here.visitor;
    record.fix = here.fix;
    if (SceneObject* object = entry.object.get()) {
      record.position = object->transform().position;
      record.rotationY = YawDegrees(object->transform());
      record.scale = object->transform().localScale;
      live_.push_back(entry);
    } else {
      // Gone within its first frame: the transform fields keep their defaults, and removal equals
      // placement time.
      record.removedAt = engine.time();
    }
  }
  fresh_.clear();
}

}  // namespace sitewalk
