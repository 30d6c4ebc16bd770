/*
 * Renders the figures of a study as a text table, a JSON document or an HTML page. All three walk
 * the same list of cases, and each case carries its rows per site with the total last, an order
 * that the charts depend on. StudyHtml draws one SVG chart per correlation time and then embeds
 * the very text that FormatStudyTable makes. Nothing is written to a file here: each function
 * returns a string and keeps no state between calls.
 */
#include "cli/study_output.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <set>

#include "cli/terminal_text.h"
#include "report/html_text.h"

namespace sitewalk {
namespace {

// Given to the holds in ascending order and reused from the start when they run out, so a seventh
// hold gets the first colour again.
constexpr std::array<std::string_view, 6> kLineColours = {"#1b6ac9", "#d1495b", "#2a9d8f",
                                                          "#e9a03b", "#6a4c93", "#555555"};
// The margin is taken off on all four sides, which leaves a plot of 464 by 204 pixels.
constexpr int kChartWidth = 560, kChartHeight = 300, kMargin = 48;
// Wider than any digit or letter of the page's 14 px sans-serif font, so that the legend, right of
// the plot, fits inside the chart however long its labels are.
constexpr int kLegendCharWidth = 9;

std::string CaseHeading(const StudyCase& c) {
  return fmt::format("noise {:g} m, tau {:g} s, hold {:g} s", c.noiseMeters, c.noiseTauSeconds,
                     c.zoneHoldSeconds);
}

// Chart uses this both to measure the legend and to write it, so the reserved width always matches
// the text.
std::string HoldLabel(double hold) {
  return fmt::format("hold {:g} s", hold);
}

// Needs at least one entry in `figures`, as back() on an empty vector is undefined.
const Figures& Total(const CaseFigures& c) {
  return c.figures.back();
}

// A chart of shows per visit (vertical) against noise (horizontal), one line per hold.
std::string Chart(const std::vector<CaseFigures>& cases, double tau) {
  // Sets drop repeated values and sort the rest, so each noise gets one axis label and the largest
  // is the last.
  std::set<double> holds, noises;
  // Starting at 1 keeps the division in `y` away from zero when nothing was ever shown.
  double top = 1;
  for (const CaseFigures& c : cases) {
    // Comparing doubles exactly works because `tau` was copied from one of these cases. That also
    // means at least one case matches, which reading the last element of `noises` below depends
    // on.
    if (c.studyCase.noiseTauSeconds != tau) continue;
    holds.insert(c.studyCase.zoneHoldSeconds);
    noises.insert(c.studyCase.noiseMeters);
    top = std::max(top, Total(c).showsPerVisit);
  }
  size_t legendChars = 0;
  for (double hold : holds) legendChars = std::max(legendChars, HoldLabel(hold).size());
  const int legendX = kChartWidth - kMargin + 4;
  // The longest label "hold 10 s" has 9 characters: 516 + 9 * 9 + 4 = 601, so the image grows from
  // 560 to 601 pixels.
  const int width =
      std::max(kChartWidth, legendX + static_cast<int>(legendChars) * kLegendCharWidth + 4);
  // At least 1, so that a study with noise 0 alone does not divide by zero.
  const double right = std::max(1.0, *noises.rbegin());
  // Noise 0 falls on 48 and the largest on 512; 5 out of 10 lands on 280.
  auto x = [&](double noise) { return kMargin + noise / right * (kChartWidth - 2 * kMargin); };
  // SVG counts y downwards, hence the subtraction: 0 shows is at 252, `top` at 48, and 1 out of 2
  // at 150.
  auto y = [&](double shows) {
    return kChartHeight - kMargin - shows / top * (kChartHeight - 2 * kMargin);
  };
  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" role=\"img\">\n"
      "<text x=\"{}\" y=\"16\">tau {:g} s: shows per visit against noise (m)</text>\n"
      "<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" stroke=\"#000\"/>\n"
      "<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" stroke=\"#000\"/>\n",
      width, kChartHeight, kMargin, tau, kMargin, y(0), kChartWidth - kMargin, y(0), kMargin, y(0),
      kMargin, y(top));
  for (double noise : noises) {
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{:g}</text>\n",
                       x(noise), y(0) + 16, noise);
  }
  svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">{:.2f}</text>\n", kMargin - 4,
                     y(top) + 4, top);
  svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">0</text>\n", kMargin - 4,
                     y(0) + 4);
  size_t line = 0;
  for (double hold : holds) {
    const std::string_view colour = kLineColours[line % kLineColours.size()];
    std::string points;
    for (const CaseFigures& c : cases) {
      if (c.studyCase.noiseTauSeconds != tau || c.studyCase.zoneHoldSeconds != hold) continue;
      points +=
          fmt::format("{:.1f},{:.1f} ", x(c.studyCase.noiseMeters), y(Total(c).showsPerVisit));
    }
    svg += fmt::format(
        "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n"
        "<text x=\"{}\" y=\"{}\" fill=\"{}\">{}</text>\n",
        colour, points, legendX, kMargin + 16 * line, colour, HoldLabel(hold));
    ++line;
  }
  return svg + "</svg>\n";
}

}  // namespace

std::string FormatStudyTable(const std::vector<CaseFigures>& cases, int runs) {
  // One width for all cases, so that the columns line up from one block to the next. It is
  // measured in code points, as fmt pads, and not in bytes.
  size_t nameWidth = 16;
  for (const CaseFigures& c : cases) {
    for (const Figures& f : c.figures) nameWidth = std::max(nameWidth, TerminalWidth(f.site));
  }
  std::string out;
  for (const CaseFigures& c : cases) {
    out += fmt::format("{}, {} runs\n", CaseHeading(c.studyCase), runs);
    out += fmt::format("  {:<{}} {:>6} {:>9} {:>11} {:>8} {:>10} {:>10} {:>9}\n", "site", nameWidth,
                       "visits", "shown", "shows/visit", "delay s", "absence s", "false/run",
                       "linger s");
    for (const Figures& f : c.figures) {
      // `shownAtAll` is a fraction, so 0.5 prints as 50%. The JSON keeps the fraction.
      out +=
          fmt::format("  {:<{}} {:>6} {:>8.0f}% {:>11.2f} {:>8.1f} {:>10.1f} {:>10.2f} {:>9.1f}\n",
                      f.site, nameWidth, f.visits, 100 * f.shownAtAll, f.showsPerVisit,
                      f.delaySeconds, f.absenceSeconds, f.falseShows, f.lingerSeconds);
    }
  }
  return out;
}

std::string StudyJson(const std::vector<CaseFigures>& cases, int runs) {
  nlohmann::json list = nlohmann::json::array();
  for (const CaseFigures& c : cases) {
    nlohmann::json sites = nlohmann::json::array();
    for (const Figures& f : c.figures) {
      sites.push_back({{"site", f.site},
                       {"visits", f.visits},
                       {"shownAtAll", f.shownAtAll},
                       {"showsPerVisit", f.showsPerVisit},
                       {"delaySeconds", f.delaySeconds},
                       {"longestAbsenceSeconds", f.absenceSeconds},
                       {"falseShowsPerRun", f.falseShows},
                       {"lingerSeconds", f.lingerSeconds}});
    }
    list.push_back({{"gpsNoiseMeters", c.studyCase.noiseMeters},
                    {"gpsNoiseTauSeconds", c.studyCase.noiseTauSeconds},
                    {"zoneHoldSeconds", c.studyCase.zoneHoldSeconds},
                    {"sites", sites}});
  }
  nlohmann::json document = {{"runs", runs}, {"cases", list}};
  // By default dump throws on text that is not valid UTF-8; with `replace` a bad byte in a site
  // name becomes U+FFFD instead.
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string StudyHtml(const std::vector<CaseFigures>& cases, int runs) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'\"/>\n<title>sitewalk study</title>\n"
      "<style>body{font:14px sans-serif;margin:1.5em}svg{display:block;margin:1em 0}"
      "pre{background:#f4f4f4;padding:1em}</style>\n</head>\n<body>\n<h1>sitewalk study</h1>\n";
  // Charts come in ascending order of tau, whereas the table keeps the order of `cases`.
  std::set<double> taus;
  for (const CaseFigures& c : cases) taus.insert(c.studyCase.noiseTauSeconds);
  for (double tau : taus) out += Chart(cases, tau);
  // Site names reach the page only through this table, so they are escaped here; the charts hold
  // just numbers and fixed words.
  out += "<pre>" + Escaped(FormatStudyTable(cases, runs)) + "</pre>\n</body>\n</html>\n";
  return out;
}

}  // namespace sitewalk
