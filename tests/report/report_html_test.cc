/*
 * Checks the HTML that RenderReport makes and WriteReport saves, along with the small functions
 * that word times, distances and scale bars. Most tests build a Report, often ParkVisit's, render
 * it through ParsedReport and then count elements or read their texts in the parsed tree. As the
 * parser resolves entities, an expected text is the plain input and not its escaped form.
 */
#include "report/report_html.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <fstream>
#include <functional>
#include <string>

#include "browser.h"
#include "report/svg_map.h"
#include "site_table.h"

namespace sitewalk {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Holds the five characters that matter in markup: <, >, &, and both quotes.
const std::string kEvil = "<script>alert(\"1\")</script> & 'x'";

// The report as XML: a report is written so that it parses as XML too, which shows that every
// element is closed and every text escaped.
class ParsedReport {
 public:
  // Rendering and parsing happen at once. A parse error is kept rather than thrown, so a test must
  // assert ok() before it trusts a count.
  explicit ParsedReport(const Report& report) : html_(RenderReport(report)) {
    document_.Parse(html_.c_str(), html_.size());
  }
  const std::string& html() const { return html_; }
  bool ok() const { return !document_.Error(); }
  // ErrorStr may be null, which a std::string cannot be built from.
  std::string error() const { return document_.ErrorStr() ? document_.ErrorStr() : ""; }

  // Visits elements in document order, a parent before its children. The lambda calls itself
  // through the std::function it is stored in, which it captures by reference.
  void ForEach(const std::function<void(const tinyxml2::XMLElement&)>& visit) const {
    std::function<void(const tinyxml2::XMLElement*)> walk = [&](const tinyxml2::XMLElement* e) {
      for (; e; e = e->NextSiblingElement()) {
        visit(*e);
        walk(e->FirstChildElement());
      }
    };
    // Starting from the first element passes over the doctype; a document without elements gives
    // null and no visits.
    walk(document_.FirstChildElement());
  }
  // Elements named `name` (any, when empty) whose class attribute is `cssClass` (any, when empty).
  int Count(std::string_view name, std::string_view cssClass = "") const {
    int count = 0;
    ForEach([&](const tinyxml2::XMLElement& e) {
      const char* c = e.Attribute("class");
      // The class attribute is compared as a whole: class="zone warn" would not count as "zone".
      // An element without the attribute matches just when no class is asked for.
      if ((name.empty() || name == e.Name()) && (cssClass.empty() || (c && cssClass == c))) {
        ++count;
      }
    });
    return count;
  }
  // The text of every element named `name`, the texts of its children joined.
  std::vector<std::string> Texts(std::string_view name) const {
    std::vector<std::string> texts;
    ForEach([&](const tinyxml2::XMLElement& e) {
      if (name != e.Name()) return;
      std::string text;
      // Goes one level down: "a<b>c</b>d" gives "acd", while text inside a child's own children is
      // left out.
      for (const tinyxml2::XMLNode* n = e.FirstChild(); n; n = n->NextSibling()) {
        if (n->ToText()) text += n->Value();
        if (n->ToElement() && n->ToElement()->GetText()) text += n->ToElement()->GetText();
      }
      texts.push_back(text);
    });
    return texts;
  }

 private:
  std::string html_;
  tinyxml2::XMLDocument document_;
};

// The site table with a walk from Arciere to Medusa, its noisy fixes and two placements.
Report ParkVisit() {
  Report report = testing::SiteTableReport();
  report.title = "visit";
  report.path = testing::StraightWalk(44.4992, 11.2822, 44.5047, 11.2908, 400);
  report.fixes = report.path;
  // 0.00002 degrees is about 2.2 m northwards, enough to make the fixes differ from the path and
  // earn a line of their own.
  for (ReportPoint& fix : report.fixes) fix.latitude += 0.00002;
  report.placements.push_back({"Arciere", "477fd4191c", 12.5, 40.0, 44.49937, 11.28237});
  // This placement has no value in the optional field, where the one before has 40.0, so both
  // forms get rendered.
  report.placements.push_back({"Medusa", "477fd41034", 790, std::nullopt, 44.50473, 11.29080});
  ReportTable placements;
  placements.caption = "Objects shown";
  placements.header = {"site"};
  // Rows stand in the order of report.placements, since a linked row has nothing but its position
  // to tell which placement it means.
  placements.rows = {{"Arciere"}, {"Medusa"}};
  placements.links = ReportTable::Links::kPlacements;
  // Stays the first table: a later test adds a row to tables[0].
  report.tables.push_back(placements);
  ReportTable zones;
  zones.caption = "Zone check";
  zones.header = {"site", "zone"};
  // One row for each zone, in the order of report.zones, the placeholder's included.
  for (const ReportZone& zone : report.zones) zones.rows.push_back({zone.site, zone.token});
  zones.links = ReportTable::Links::kZones;
  zones.collapsed = true;
  report.tables.push_back(zones);
  return report;
}

TEST(RenderReport, IsWellFormedAndNeedsNothingFromElsewhere) {
  ParsedReport parsed(ParkVisit());
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed.Count("svg", "map"), 3) << "the park, the test sites, testgo1's zone";
  EXPECT_EQ(parsed.Count("polygon", "zone"), 14);
  EXPECT_EQ(parsed.Count("g", "placement"), 2);
  EXPECT_EQ(parsed.Count("polyline", "path"), 1);
  EXPECT_EQ(parsed.Count("polyline", "fixes"), 1);
  EXPECT_EQ(parsed.Count("script"), 1);

  // These attributes could make a page load or lead to something else, so no element may carry
  // one.
  parsed.ForEach([](const tinyxml2::XMLElement& e) {
    for (const char* attribute : {"src", "href", "xlink:href", "srcset", "action"}) {
      EXPECT_EQ(e.Attribute(attribute), nullptr) << e.Name() << " " << attribute;
    }
  });
  // The search covers the whole text, script and styles included, so an xmlns address or a //
  // comment in the script would fail it too.
  for (const char* reference : {"http:", "https:", "url(", "@import", "//"}) {
    EXPECT_THAT(parsed.html(), Not(HasSubstr(reference)));
  }
}

TEST(RenderReport, MarksWhatTheZoneCheckFinds) {
  // No walk and no placements here: the warnings come from the site table alone.
  ParsedReport parsed(testing::SiteTableReport());
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  // Coordinates in none of the site's zones: testgo1, ScagliaPietra, SerpentePietra.
  EXPECT_EQ(parsed.Count("circle", "ring"), 3);
  // A dashed line to each zone on the map of its site's coordinates that misses them: those two,
  // but neither PietreForate's second zone, as its first holds them, nor testgo1's zone, which is
  // on a map of its own.
  EXPECT_EQ(parsed.Count("line", "connector"), 2);
  // The leading > ties the name to the start of its label, with the warning straight after it.
  EXPECT_THAT(parsed.html(), HasSubstr(">ScagliaPietra<tspan class=\"warn\"> site 5 m outside"));
  EXPECT_THAT(parsed.html(), HasSubstr(">testgo1<tspan class=\"warn\"> zone 5 m away"));
  EXPECT_THAT(parsed.Texts("p"),
              ::testing::Contains(HasSubstr("the site Buddha (coordinates 0/0, a placeholder)")));
}

TEST(RenderReport, OutsideTextStaysText) {
  // Puts the hostile text wherever the report takes text from outside. Texts compares after
  // parsing, so equality shows that it was escaped exactly once: escaped twice, & would read back
  // as &amp;.
  Report report = ParkVisit();
  report.title = kEvil;
  report.facts = {{kEvil, kEvil}};
  // The coordinates lie within the park's walk, so the site lands on a drawn map and gets a label.
  report.sites.push_back({kEvil, 44.5, 11.285});
  // The token names no cell, so this zone cannot be drawn and has to turn up in a paragraph
  // instead.
  report.zones.push_back({kEvil, kEvil, false, 12});
  report.placements.push_back({kEvil, kEvil, 100, std::nullopt, 44.5, 11.285});
  report.tables[0].rows.push_back({kEvil});
  ReportTable table;
  table.caption = kEvil;
  table.header = {kEvil};
  table.rows = {{kEvil}};
  report.tables.push_back(table);

  ParsedReport parsed(report);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  // The report's own script stays the sole one.
  EXPECT_EQ(parsed.Count("script"), 1);
  EXPECT_THAT(parsed.Texts("title"), ::testing::Contains(kEvil));
  // ElementsAre asks for exactly one heading, where Contains allows others beside it.
  EXPECT_THAT(parsed.Texts("h1"), ::testing::ElementsAre(kEvil));
  EXPECT_THAT(parsed.Texts("dt"), ::testing::ElementsAre(kEvil));
  EXPECT_THAT(parsed.Texts("dd"), ::testing::ElementsAre(kEvil));
  EXPECT_THAT(parsed.Texts("h2"), ::testing::Contains(kEvil));
  EXPECT_THAT(parsed.Texts("th"), ::testing::Contains(kEvil));
  EXPECT_THAT(parsed.Texts("td"), ::testing::Contains(kEvil));
  EXPECT_THAT(parsed.Texts("text"), ::testing::Contains(kEvil)) << "the site's label";
  EXPECT_THAT(parsed.Texts("p"), ::testing::Contains(HasSubstr(kEvil))) << "its zone, no cell";
}

TEST(RenderReport, WithoutPlacementsOrAnythingToDrawItIsStillADocument) {
  Report walk;
  walk.title = "a few steps";
  // Two points about 11 m apart, so even a very short walk gets a map.
  walk.path = testing::StraightWalk(44.5, 11.28, 44.5001, 11.28, 2);
  ReportTable placements;
  placements.caption = "Objects shown";
  placements.emptyText = "No object appeared.";
  placements.links = ReportTable::Links::kPlacements;
  walk.tables.push_back(placements);
  ParsedReport parsed(walk);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed.Count("svg", "map"), 1);
  EXPECT_EQ(parsed.Count("g", "placement"), 0);
  // A table without rows gives way to its emptyText.
  EXPECT_EQ(parsed.Count("table"), 0);
  EXPECT_THAT(parsed.Texts("p"), ::testing::Contains("No object appeared."));

  Report nothing;
  ParsedReport empty(nothing);
  ASSERT_TRUE(empty.ok()) << empty.error();
  // A default Report has no map at all, yet the document keeps its script and says why it is bare.
  EXPECT_EQ(empty.Count("svg"), 0);
  EXPECT_EQ(empty.Count("script"), 1);
  EXPECT_THAT(empty.Texts("p"), ::testing::Contains("Nothing to draw: no site, zone or walk."));
}

TEST(RenderReport, TableRowsLinkToTheirMarksOnTheMap) {
  Report report = ParkVisit();
  ParsedReport parsed(report);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  // Each link names one mark on the map and one row; the mark's hover text names the row's site.
  std::map<std::string, std::string> markTitle;
  // Keys are the link names, so two marks or two rows sharing a link would fold into one entry and
  // fail the size checks below.
  std::map<std::string, std::string> rowSite;
  parsed.ForEach([&](const tinyxml2::XMLElement& e) {
    const char* link = e.Attribute("data-link");
    if (!link) return;
    if (std::string_view(e.Name()) == "tr") {
      // The site is read from the second cell although the tables above give it first: a linked
      // row is rendered with a cell ahead of its own.
      rowSite[link] = e.FirstChildElement("td")->NextSiblingElement("td")->GetText();
    } else {
      markTitle[link] = e.FirstChildElement("title")->GetText();
    }
  });
  // Fourteen zone cells and two placements.
  EXPECT_EQ(markTitle.size(), 14u + 2u);
  EXPECT_EQ(rowSite.size(), report.zones.size() + 2u) << "Buddha's zone has a row, no mark";
  for (const auto& [link, title] : markTitle) {
    SCOPED_TRACE(link);
    // Stops here if the row is missing, as rowSite[link] below would otherwise insert an empty
    // site, which HasSubstr finds in anything.
    ASSERT_EQ(rowSite.count(link), 1u);
    EXPECT_THAT(title, HasSubstr(rowSite[link]));
  }
  // The link counts from 0 and the hover text from 1, so placement-1 is #2. It appeared at 790 s,
  // which is 13 min 10 s.
  EXPECT_THAT(markTitle["placement-1"], HasSubstr("#2 Medusa appeared at 13:10"));
}

TEST(WriteReport, WritesTheDocumentOrSaysWhyNot) {
  testing::ScratchDirectory scratch;
  Report report = ParkVisit();
  std::string path = scratch.path() + "/report.html";
  ASSERT_TRUE(WriteReport(report, path).ok());
  // Binary mode keeps line ends as written, so the comparison is byte for byte.
  std::ifstream file(path, std::ios::binary);
  // Rendering again must give the same text, so the output may not depend on the time or on
  // chance.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), RenderReport(report));

  // The parent directory does not exist, and the status has to carry both the path and the
  // system's reason.
  std::string missing = scratch.path() + "/no such directory/report.html";
  Status failed = WriteReport(report, missing);
  EXPECT_EQ(failed.error(), "cannot write report " + missing + ": No such file or directory");
}

TEST(MapNumbers, TimesDistancesAndScaleBars) {
  // Times drop the fraction: 3599.9 s is 59:59, not an hour, and -1 counts as 0. Hours appear from
  // 3600 s on: 3725.5 is 1 h, 2 min and 5 s.
  const struct {
    double seconds;
    const char* clock;
  } clocks[] = {{0, "0:00"},       {54.03, "0:54"},     {642.99, "10:42"}, {3599.9, "59:59"},
                {3600, "1:00:00"}, {3725.5, "1:02:05"}, {-1, "0:00"}};
  for (const auto& c : clocks) EXPECT_EQ(ClockTime(c.seconds), c.clock) << c.seconds;

  // Distances round before the unit is chosen: 999.4 stays 999 m, while 999.6 becomes 1000 and so
  // 1 km. Kilometres keep one decimal unless it is zero.
  const struct {
    double meters;
    const char* text;
  } distances[] = {{3.4, "3 m"},    {92, "92 m"},     {999.4, "999 m"},
                   {999.6, "1 km"}, {3567, "3.6 km"}, {12000, "12 km"}};
  for (const auto& d : distances) EXPECT_EQ(ShortDistance(d.meters), d.text) << d.meters;

  // The bar is the longest length of 1, 2 or 5 times a power of ten that fits. At 1 m/px, 250 px
  // hold 250 m, so 200; at 2 m/px the 500 m fit exactly. 0.9 times 111.2 is 100.08, enough for
  // 100, but 0.9 times 111.0 is 99.9 and falls to 50.
  const struct {
    double metersPerPixel;
    double maxPixels;
    double bar;
  } bars[] = {{1, 250, 200}, {0.5, 250, 100},   {2, 250, 500},    {10, 250, 2000},
              {1, 100, 100}, {0.9, 111.2, 100}, {0.9, 111.0, 50}, {0.01, 250, 2}};
  for (const auto& b : bars) {
    EXPECT_DOUBLE_EQ(ScaleBarMeters(b.metersPerPixel, b.maxPixels), b.bar)
        << b.metersPerPixel << " m/px, " << b.maxPixels << " px";
  }
}

}  // namespace
}  // namespace sitewalk
