#pragma once

#include "geofence/static_locations.h"
#include "route_builder/walk_plan.h"

namespace sitewalk {

// A loop from the gate by the south path: north-east along the east side to the three zones that
// touch one another (Chimera, Medusa, ScagliaPietra2), walked round through free cells so that
// each is left before the next, then back south-west along the west side, and home along the
// south. The two PietreForate cells follow one another on the shortest line between them.
inline constexpr Stop kParkStops[] = {
    At(44.498471, 11.285504),  // the gate
    Through(StaticLocations::Chimera2Cell17),
    Through(StaticLocations::ChimeraCell17),
    Beside(StaticLocations::ChimeraCell17, Side::kEast),
    Beside(StaticLocations::MedusaCell17, Side::kEast),
    Through(StaticLocations::MedusaCell17),
    Beside(StaticLocations::MedusaCell17, Side::kNorth),
    Beside(StaticLocations::ScagliaPietra2Cell17, Side::kNorth),
    Through(StaticLocations::ScagliaPietra2Cell17),
    Beside(StaticLocations::ScagliaPietra2Cell17, Side::kSouth),  // also west of Chimera
    Through(StaticLocations::AlberoMuscolosoCell17),
    Through(StaticLocations::PietreForateCell17),
    Through(StaticLocations::PietreForateCell17_2),
    Through(StaticLocations::ScagliaPietraCell17),
    Through(StaticLocations::ArciereCell17),
    Through(StaticLocations::SpiritoFuocoCell17),
    Through(StaticLocations::SerpentePietraCell17),
    Through(StaticLocations::Chimera3Cell17),
    At(44.498471, 11.285504),  // back at the gate
};

// The two test sites lie in town, kilometres from the park. testgo1's zone is not where its
// coordinates are but some 3.6 km east of them, so the walk starts out there and heads west.
inline constexpr Stop kTownStops[] = {
    At(44.482400, 11.376500),
    Through(StaticLocations::testgo1Cell17),
    Through(StaticLocations::testgo2Cell17),
    At(44.487700, 11.327700),
};

inline constexpr WalkPlan kWalkPlans[] = {
    {"park", "Park walk", 95.0, kParkStops},
    {"town", "Town walk", 54.0, kTownStops},
};

}  // namespace sitewalk
