/*
 * Offers a whole visit along a generated or built-in route by handing the track from ChosenRoute
 * to ReplayVisit.
 */
#include "cli/tour_command.h"

#include <CLI/CLI.hpp>

#include "cli/chosen_route.h"
#include "cli/exit_status.h"
#include "cli/visit_replay.h"

namespace sitewalk {
CLI::App* AddTourCommand(CLI::App& app, TourArguments& a) {
  CLI::App* tour = app.add_subcommand(
      "tour", "A whole visit along a built-in route: boot, menu, permission, every site");
  // `a.route` stays empty unless typed, which lets ChosenRoute tell a missing --route from "park";
  // default_str only fills the help text.
  tour->add_option("--route", a.route,
                   "Built-in route: park (every park site) or town (the two test sites in "
                   "town); with --sites and no --route, a walk made from the file: from "
                   "just outside its first zone through the centre of every zone, nearest "
                   "next, and back")
      ->default_str(kDefaultRoute)
      ->type_name("park|town");
  AddVisitArguments(*tour, a.visit);
  return tour;
}

int RunTourCommand(const TourArguments& a, const std::optional<std::string>& sitesFile) {
  Result<Track> track = ChosenRoute(a.route, sitesFile);
  // Without a track no visit is started.
  if (!track) return Fail(track.error());
  return ReplayVisit(std::move(track).value(), a.visit, std::nullopt, {});
}

}  // namespace sitewalk
