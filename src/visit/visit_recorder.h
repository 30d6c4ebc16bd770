#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/engine_object.h"
#include "hosts/sim/walker.h"
#include "placement/ar_scene_content.h"

namespace sitewalk {

class Engine;
class SceneObject;

// One site object that appeared during the visit.
struct PlacementRecord {
  std::string site;     // the template's name: the site's
  std::string object;   // the clone's name
  std::string zone;     // the cell the controller had found
  double placedAt = 0;  // seconds since the app started
  int64_t placedFrame = 0;
  glm::vec3 position{0.0f};  // world position at the end of the frame it appeared in
  float rotationY = 0;       // degrees about the vertical, 0 facing north (+z)
  glm::vec3 scale{1.0f};
  GeoPoint visitor;  // where the visitor stood
  GeoPoint fix;      // the fix the app had then
  std::optional<double> removedAt;
};

// The cell the scene's controller of that kind has found, at the moment it is asked.
std::string ControllerZone(PlacementController controller);

// Follows the clones the app makes: when each appeared, how it was placed, when it went.
class VisitRecorder {
 public:
  // `zone` answers the cell of the scene's controller at the moment it is asked.
  explicit VisitRecorder(std::function<std::string()> zone) : zone_(std::move(zone)) {}

  void Cloned(SceneObject& clone);
  // Where the visitor stood and the fix the app had.
  struct Whereabouts {
    GeoPoint visitor;
    GeoPoint fix;
  };
  // At the end of each frame: notes the clones that have gone and completes the records of the
  // frame's clones (after the app has scaled them) with `where()`, asked only in a frame that made
  // one.
  template <typename Where>
  void FrameEnded(const Engine& engine, Where where) {
    NoteGone(engine);
    if (!fresh_.empty()) CompleteFresh(engine, where());
  }

  const std::vector<PlacementRecord>& placements() const { return placements_; }

 private:
  void NoteGone(const Engine& engine);
  void CompleteFresh(const Engine& engine, const Whereabouts& here);

  struct Live {
    Ref<SceneObject> object;
    size_t record;
  };
  std::function<std::string()> zone_;
  std::vector<PlacementRecord> placements_;
  std::vector<Live> live_;
  std::vector<Live> fresh_;
};

}  // namespace sitewalk
