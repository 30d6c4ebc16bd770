#pragma once

#include <string>

namespace sitewalk {

class Engine;

// Adds the location subsystem's part of the AR scene to the scene being built: an object
// "LocationService" carrying a LocationService, and an object "Cell label" carrying a TextLabel
// and an UpdateGPScamera that shows `labelCell` on it. `labelCell` must outlive the scene; the AR
// scene passes ARobjPlacement::geoFenceCell.
void AddLocationContent(Engine& engine, const std::string& labelCell);

}  // namespace sitewalk
