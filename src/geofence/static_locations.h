/*
 * Holds the walk's sites as one compile-time table and derives from it named constants, the list
 * of recognised zones and a lookup by name. The per-site constants find their row through
 * internal::SiteNamed, which has to be defined ahead of the class because its results initialise
 * members inside it. fixedPos2mt is then put together from those constants, so the order table,
 * constants, list must stay. Once the class is complete, static asserts compare list and table in
 * both directions: a zone left out, repeated or shared between sites stops the build.
 */
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace sitewalk {

// Which of a site's zones: every site has a first, PietreForate also a second.
enum class SiteZone { kFirst, kSecond };

// One site of the walk as compiled in. The zone is the level-17 cell a visitor must stand in; it
// is not necessarily the cell of the coordinates.
struct SiteRecord {
  // The lookup key, compared whole and case-sensitively.
  std::string_view name;
  // A float near 44 moves in steps of about 0.000004 degrees, roughly 0.4 m on the ground, so more
  // decimals in the table would be lost.
  float lat;                      // degrees north
  float lon;                      // degrees east
  // At level 18 the id's marking bit sits at 2 * (30 - 18) = 24, the lowest bit of the tenth
  // digit, so these tokens have ten digits and an odd last one. The cell need not lie inside
  // cell17.
  std::string_view cell18;        // level-18 token as declared; only the zone check shows it
  // At level 17 the marking bit sits at 2 * (30 - 17) = 26, so the tenth digit is 4 or c. The
  // parent of a level-18 token comes from clearing the two low bits of its last digit and setting
  // the next one: 477e2b3a1b gives 477e2b3a1c.
  std::string_view cell17;        // the zone token
  std::string_view cell17Second;  // a second zone token, or "" for sites with one zone
  int dist;                       // placement distance, metres
  // Signed: the three Chimera sites use -2.
  float alt;                      // placement altitude, metres
  // Empty is distinct from false, so code that walks the whole table has to check for a value
  // before reading it.
  std::optional<bool> front;      // declared for every site but the two test sites

  // The token of that zone; "" for the second zone of a site with one.
  constexpr std::string_view zone(SiteZone which) const {
    // Any value other than kFirst selects the second token; an empty result is the sign that the
    // site has just one zone.
    return which == SiteZone::kFirst ? cell17 : cell17Second;
  }
};

namespace internal {

// Scans in table order and returns a reference to the first match, not a copy, so the array must
// outlive the result. The size 14 is part of the parameter type and has to change together with
// kSites when a site is added.
constexpr const SiteRecord& SiteNamed(const std::array<SiteRecord, 14>& sites,
                                      std::string_view name) {
  for (const SiteRecord& site : sites) {
    if (site.name == name) return site;
  }
  // A constant expression may not reach a throw, so there an unknown name stops compilation. In a
  // call evaluated at run time this throws a const char*, which a handler for std::exception does
  // not catch.
  throw "no site of that name";
}

}  // namespace internal

// The site table: static data only, never instantiated.
class StaticLocations {
 public:
  StaticLocations() = delete;

  // In declaration order. Buddha is a placeholder: 0/0 and the zone "___", which no position
  // produces.
  static constexpr std::array<SiteRecord, 14> kSites = {{
      // name, lat, lon, cell18, cell17, cell17Second, dist, alt, front
      {"testgo1", 44.487377f, 11.330448f, "477e2b3a1b", "477e2b3a1c", "", 3, 0, std::nullopt},
      {"testgo2", 44.487503f, 11.329401f, "477e2b39f5", "477fd4ee04", "", 5, 0, std::nullopt},
      {"Arciere", 44.499367f, 11.282365f, "477fd4191d", "477fd4191c", "", 5, 0, true},
      {"ScagliaPietra", 44.50078f, 11.283821f, "477fd4199d", "477fd4199c", "", 3, 2, true},
      {"ScagliaPietra2", 44.5047f, 11.289968f, "477fd4103f", "477fd4103c", "", 5, 3, true},
      {"PietreForate", 44.50103f, 11.285104f, "477fd41991", "477fd4198c", "477fd419c4", 8, 3,
       false},
      {"AlberoMuscoloso", 44.50236f, 11.287714f, "477fd410a1", "477fd4109c", "", 5, 0, false},
      {"Medusa", 44.50473f, 11.290804f, "477fd41031", "477fd41034", "", 5, 2, false},
      {"Chimera", 44.504227f, 11.29067f, "477fd41033", "477fd4104c", "", 8, -2, true},
      {"Chimera2", 44.499138f, 11.286334f, "477fd4177f", "477fd4177c", "", 8, -2, false},
      {"Chimera3", 44.496117f, 11.277906f, "477fd42195", "477fd42194", "", 8, -2, true},
      {"SpiritoFuoco", 44.49809f, 11.279431f, "477fd41f4f", "477fd41f4c", "", 2, 2, false},
      {"SerpentePietra", 44.497124f, 11.277115f, "477fd421d1", "477fd421dc", "", 3, 2, true},
      {"Buddha", 0, 0, "___", "___", "", 3, 5, false},
  }};

  // These constants are copies of fields in the site's row, so a value is edited in kSites and
  // follows here by itself. The string views refer to string literals and stay valid for the whole
  // program.
  static constexpr float testgo1Lat = internal::SiteNamed(kSites, "testgo1").lat;
  static constexpr float testgo1Lon = internal::SiteNamed(kSites, "testgo1").lon;
  static constexpr std::string_view testgo1Cell18 = internal::SiteNamed(kSites, "testgo1").cell18;
  static constexpr std::string_view testgo1Cell17 = internal::SiteNamed(kSites, "testgo1").cell17;
  static constexpr float testgo1Alt = internal::SiteNamed(kSites, "testgo1").alt;
  static constexpr int testgo1Dist = internal::SiteNamed(kSites, "testgo1").dist;

  // The two test sites have no Front constant: their front is empty, and dereferencing an empty
  // optional in a constant expression does not compile.
  static constexpr float testgo2Lat = internal::SiteNamed(kSites, "testgo2").lat;
  static constexpr float testgo2Lon = internal::SiteNamed(kSites, "testgo2").lon;
  static constexpr std::string_view testgo2Cell18 = internal::SiteNamed(kSites, "testgo2").cell18;
  static constexpr std::string_view testgo2Cell17 = internal::SiteNamed(kSites, "testgo2").cell17;
  static constexpr float testgo2Alt = internal::SiteNamed(kSites, "testgo2").alt;
  static constexpr int testgo2Dist = internal::SiteNamed(kSites, "testgo2").dist;

  static constexpr float ArciereLat = internal::SiteNamed(kSites, "Arciere").lat;
  static constexpr float ArciereLon = internal::SiteNamed(kSites, "Arciere").lon;
  static constexpr std::string_view ArciereCell18 = internal::SiteNamed(kSites, "Arciere").cell18;
  static constexpr std::string_view ArciereCell17 = internal::SiteNamed(kSites, "Arciere").cell17;
  static constexpr int ArciereDist = internal::SiteNamed(kSites, "Arciere").dist;
  static constexpr float ArciereAlt = internal::SiteNamed(kSites, "Arciere").alt;
  // The dereference turns the optional into a plain bool; it compiles because this row declares a
  // value.
  static constexpr bool ArciereFront = *internal::SiteNamed(kSites, "Arciere").front;

  // Names are compared in full, so this lookup cannot pick up the ScagliaPietra2 row, and the
  // order of the two rows does not matter.
  static constexpr float ScagliaPietraLat = internal::SiteNamed(kSites, "ScagliaPietra").lat;
  static constexpr float ScagliaPietraLon = internal::SiteNamed(kSites, "ScagliaPietra").lon;
  static constexpr std::string_view ScagliaPietraCell18 =
      internal::SiteNamed(kSites, "ScagliaPietra").cell18;
  static constexpr std::string_view ScagliaPietraCell17 =
      internal::SiteNamed(kSites, "ScagliaPietra").cell17;
  static constexpr int ScagliaPietraDist = internal::SiteNamed(kSites, "ScagliaPietra").dist;
  static constexpr float ScagliaPietraAlt = internal::SiteNamed(kSites, "ScagliaPietra").alt;
  static constexpr bool ScagliaPietraFront = *internal::SiteNamed(kSites, "ScagliaPietra").front;

  static constexpr float ScagliaPietra2Lat = internal::SiteNamed(kSites, "ScagliaPietra2").lat;
  static constexpr float ScagliaPietra2Lon = internal::SiteNamed(kSites, "ScagliaPietra2").lon;
  // Here the level-18 cell does lie in the zone: clearing the two low bits of the final f and
  // setting the next gives c, hence 477fd4103c.
  static constexpr std::string_view ScagliaPietra2Cell18 =
      internal::SiteNamed(kSites, "ScagliaPietra2").cell18;
  static constexpr std::string_view ScagliaPietra2Cell17 =
      internal::SiteNamed(kSites, "ScagliaPietra2").cell17;
  static constexpr int ScagliaPietra2Dist = internal::SiteNamed(kSites, "ScagliaPietra2").dist;
  static constexpr float ScagliaPietra2Alt = internal::SiteNamed(kSites, "ScagliaPietra2").alt;
  static constexpr bool ScagliaPietra2Front = *internal::SiteNamed(kSites, "ScagliaPietra2").front;

  static constexpr float PietreForateLat = internal::SiteNamed(kSites, "PietreForate").lat;
  static constexpr float PietreForateLon = internal::SiteNamed(kSites, "PietreForate").lon;
  static constexpr std::string_view PietreForateCell18 =
      internal::SiteNamed(kSites, "PietreForate").cell18;
  static constexpr std::string_view PietreForateCell17 =
      internal::SiteNamed(kSites, "PietreForate").cell17;
  // The one second zone in the table. It brings the zones to 15 for 14 sites, which is the size of
  // fixedPos2mt. The site's level-18 token 477fd41991 has the parent 477fd41994, which is neither
  // of its two zones.
  static constexpr std::string_view PietreForateCell17_2 =
      internal::SiteNamed(kSites, "PietreForate").cell17Second;
  static constexpr int PietreForateDist = internal::SiteNamed(kSites, "PietreForate").dist;
  static constexpr float PietreForateAlt = internal::SiteNamed(kSites, "PietreForate").alt;
  static constexpr bool PietreForateFront = *internal::SiteNamed(kSites, "PietreForate").front;

  static constexpr float AlberoMuscolosoLat = internal::SiteNamed(kSites, "AlberoMuscoloso").lat;
  static constexpr float AlberoMuscolosoLon = internal::SiteNamed(kSites, "AlberoMuscoloso").lon;
  static constexpr std::string_view AlberoMuscolosoCell18 =
      internal::SiteNamed(kSites, "AlberoMuscoloso").cell18;
  // The zone cannot be derived from the constant above: the parent of 477fd410a1 is 477fd410a4,
  // while the zone is 477fd4109c.
  static constexpr std::string_view AlberoMuscolosoCell17 =
      internal::SiteNamed(kSites, "AlberoMuscoloso").cell17;
  static constexpr int AlberoMuscolosoDist = internal::SiteNamed(kSites, "AlberoMuscoloso").dist;
  static constexpr float AlberoMuscolosoAlt = internal::SiteNamed(kSites, "AlberoMuscoloso").alt;
  static constexpr bool AlberoMuscolosoFront =
      *internal::SiteNamed(kSites, "AlberoMuscoloso").front;

  static constexpr float MedusaLat = internal::SiteNamed(kSites, "Medusa").lat;
  static constexpr float MedusaLon = internal::SiteNamed(kSites, "Medusa").lon;
  static constexpr std::string_view MedusaCell18 = internal::SiteNamed(kSites, "Medusa").cell18;
  // This zone is also the parent of Chimera's level-18 cell, 477fd41033, although Chimera's own
  // zone is a different cell.
  static constexpr std::string_view MedusaCell17 = internal::SiteNamed(kSites, "Medusa").cell17;
  static constexpr int MedusaDist = internal::SiteNamed(kSites, "Medusa").dist;
  static constexpr float MedusaAlt = internal::SiteNamed(kSites, "Medusa").alt;
  static constexpr bool MedusaFront = *internal::SiteNamed(kSites, "Medusa").front;

  static constexpr float ChimeraLat = internal::SiteNamed(kSites, "Chimera").lat;
  static constexpr float ChimeraLon = internal::SiteNamed(kSites, "Chimera").lon;
  static constexpr std::string_view ChimeraCell18 = internal::SiteNamed(kSites, "Chimera").cell18;
  // Zone checks have to use this token and not the parent of ChimeraCell18, which would be
  // 477fd41034, the zone of Medusa.
  static constexpr std::string_view ChimeraCell17 = internal::SiteNamed(kSites, "Chimera").cell17;
  static constexpr int ChimeraDist = internal::SiteNamed(kSites, "Chimera").dist;
  static constexpr float ChimeraAlt = internal::SiteNamed(kSites, "Chimera").alt;
  static constexpr bool ChimeraFront = *internal::SiteNamed(kSites, "Chimera").front;

  // Chimera, Chimera2 and Chimera3 are separate sites with their own rows and zones; the shared
  // stem of the names links nothing in the code.
  static constexpr float Chimera2Lat = internal::SiteNamed(kSites, "Chimera2").lat;
  static constexpr float Chimera2Lon = internal::SiteNamed(kSites, "Chimera2").lon;
  static constexpr std::string_view Chimera2Cell18 = internal::SiteNamed(kSites, "Chimera2").cell18;
  static constexpr std::string_view Chimera2Cell17 = internal::SiteNamed(kSites, "Chimera2").cell17;
  static constexpr int Chimera2Dist = internal::SiteNamed(kSites, "Chimera2").dist;
  static constexpr float Chimera2Alt = internal::SiteNamed(kSites, "Chimera2").alt;
  static constexpr bool Chimera2Front = *internal::SiteNamed(kSites, "Chimera2").front;

  static constexpr float Chimera3Lat = internal::SiteNamed(kSites, "Chimera3").lat;
  static constexpr float Chimera3Lon = internal::SiteNamed(kSites, "Chimera3").lon;
  static constexpr std::string_view Chimera3Cell18 = internal::SiteNamed(kSites, "Chimera3").cell18;
  static constexpr std::string_view Chimera3Cell17 = internal::SiteNamed(kSites, "Chimera3").cell17;
  static constexpr int Chimera3Dist = internal::SiteNamed(kSites, "Chimera3").dist;
  static constexpr float Chimera3Alt = internal::SiteNamed(kSites, "Chimera3").alt;
  static constexpr bool Chimera3Front = *internal::SiteNamed(kSites, "Chimera3").front;

  static constexpr float SpiritoFuocoLat = internal::SiteNamed(kSites, "SpiritoFuoco").lat;
  static constexpr float SpiritoFuocoLon = internal::SiteNamed(kSites, "SpiritoFuoco").lon;
  static constexpr std::string_view SpiritoFuocoCell18 =
      internal::SiteNamed(kSites, "SpiritoFuoco").cell18;
  // Tenth in fixedPos2mt but twelfth in kSites, so an index into one array must not be used in the
  // other.
  static constexpr std::string_view SpiritoFuocoCell17 =
      internal::SiteNamed(kSites, "SpiritoFuoco").cell17;
  static constexpr int SpiritoFuocoDist = internal::SiteNamed(kSites, "SpiritoFuoco").dist;
  static constexpr float SpiritoFuocoAlt = internal::SiteNamed(kSites, "SpiritoFuoco").alt;
  static constexpr bool SpiritoFuocoFront = *internal::SiteNamed(kSites, "SpiritoFuoco").front;

  static constexpr float SerpentePietraLat = internal::SiteNamed(kSites, "SerpentePietra").lat;
  static constexpr float SerpentePietraLon = internal::SiteNamed(kSites, "SerpentePietra").lon;
  static constexpr std::string_view SerpentePietraCell18 =
      internal::SiteNamed(kSites, "SerpentePietra").cell18;
  // Another zone apart from its level-18 cell: 477fd421d1 has the parent 477fd421d4, not
  // 477fd421dc.
  static constexpr std::string_view SerpentePietraCell17 =
      internal::SiteNamed(kSites, "SerpentePietra").cell17;
  static constexpr int SerpentePietraDist = internal::SiteNamed(kSites, "SerpentePietra").dist;
  static constexpr float SerpentePietraAlt = internal::SiteNamed(kSites, "SerpentePietra").alt;
  static constexpr bool SerpentePietraFront = *internal::SiteNamed(kSites, "SerpentePietra").front;

  static constexpr float BuddhaLat = internal::SiteNamed(kSites, "Buddha").lat;
  static constexpr float BuddhaLon = internal::SiteNamed(kSites, "Buddha").lon;
  static constexpr std::string_view BuddhaCell18 = internal::SiteNamed(kSites, "Buddha").cell18;
  // The placeholder still takes a place in fixedPos2mt, because the check below counts it like any
  // other zone. Underscores are not hexadecimal digits, so it parses to the invalid id.
  static constexpr std::string_view BuddhaCell17 = internal::SiteNamed(kSites, "Buddha").cell17;
  static constexpr int BuddhaDist = internal::SiteNamed(kSites, "Buddha").dist;
  // An int, unlike the other Alt constants, so dividing it by an integer truncates. The cast would
  // drop a fraction; the table's 5 passes unchanged.
  static constexpr int BuddhaAlt = static_cast<int>(internal::SiteNamed(kSites, "Buddha").alt);
  static constexpr bool BuddhaFront = *internal::SiteNamed(kSites, "Buddha").front;

  // The recognised zones, in the order the walk lists them (a different order from kSites).
  static constexpr std::array<std::string_view, 15> fixedPos2mt = {
      testgo1Cell17,        testgo2Cell17,      ArciereCell17,       AlberoMuscolosoCell17,
      ChimeraCell17,        Chimera2Cell17,     Chimera3Cell17,      MedusaCell17,
      SerpentePietraCell17, SpiritoFuocoCell17, BuddhaCell17,        ScagliaPietraCell17,
      ScagliaPietra2Cell17, PietreForateCell17, PietreForateCell17_2};

  // The answer for a position in no recognised zone; no cell token can equal it.
  static constexpr std::string_view NO_ZONE = "XXXXXXXXXX";
};

// The site of that name; in a constant expression, a name that is no site does not compile.
constexpr const SiteRecord& SiteRecordNamed(std::string_view name) {
  // The reference points into kSites, so it stays valid for the whole program.
  return internal::SiteNamed(StaticLocations::kSites, name);
}

namespace internal {

// SiteNamed stops at the first match, so looking up a repeated name from its second row yields the
// address of the first, and the comparison fails. Without this rule the later row could not be
// reached by name.
constexpr bool SiteNamesAreUnique() {
  for (const SiteRecord& site : StaticLocations::kSites) {
    if (&SiteNamed(StaticLocations::kSites, site.name) != &site) return false;
  }
  return true;
}

constexpr int TimesListed(std::string_view zone) {
  int times = 0;
  // Each comparison adds 0 or 1.
  for (std::string_view listed : StaticLocations::fixedPos2mt) times += listed == zone;
  return times;
}

// Counts zones, not sites: a site with two zones is examined twice.
constexpr int TimesInTheTable(std::string_view zone) {
  int times = 0;
  for (const SiteRecord& site : StaticLocations::kSites) {
    times += site.zone(SiteZone::kFirst) == zone;
    // Without the test for empty, asking for "" would count the 13 sites that have no second zone.
    times += !site.cell17Second.empty() && site.zone(SiteZone::kSecond) == zone;
  }
  return times;
}

// fixedPos2mt holds each zone of the table once and nothing else.
constexpr bool ZonesAreListedOnce() {
  // Catches an entry that is foreign to the table, listed twice, or claimed by two sites; a shared
  // zone would leave it unclear which site a matching token means.
  for (std::string_view listed : StaticLocations::fixedPos2mt) {
    if (TimesInTheTable(listed) != 1 || TimesListed(listed) != 1) return false;
  }
  // The opposite direction: catches a table zone that was never added to the list, which the loop
  // above cannot notice.
  for (const SiteRecord& site : StaticLocations::kSites) {
    if (TimesListed(site.cell17) != 1) return false;
    if (!site.cell17Second.empty() && TimesListed(site.cell17Second) != 1) return false;
  }
  return true;
}

}  // namespace internal

// The checks stand after the class because its static members can be used in them only once it is
// complete.
static_assert(internal::SiteNamesAreUnique());
static_assert(internal::ZonesAreListedOnce());

}  // namespace sitewalk
