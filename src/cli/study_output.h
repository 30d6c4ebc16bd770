#pragma once

#include <string>
#include <vector>

#include "study/study_figures.h"
#include "study/study_runs.h"

namespace sitewalk {

// The figures of one case of a study.
struct CaseFigures {
  StudyCase studyCase;
  std::vector<Figures> figures;  // per site, then the total
};

// The table `sitewalk study` prints: per case a heading, then one row per site and the total.
std::string FormatStudyTable(const std::vector<CaseFigures>& cases, int runs);
// The same as one JSON document.
std::string StudyJson(const std::vector<CaseFigures>& cases, int runs);
// One self-contained HTML page: per correlation time, a chart of the total shows per visit against
// the noise, one line per hold, then the table.
std::string StudyHtml(const std::vector<CaseFigures>& cases, int runs);

}  // namespace sitewalk
