#pragma once

#include <emscripten/val.h>

#include <string>

namespace sitewalk {

// The page's parsed site file made the table of the app created next: {sites: [{name, model,
// sound}]}, the sound a file name or null; {error} with the one-line message for a bad file.
emscripten::val UseSitesFromPage(const emscripten::val& document, const std::string& fileName);

}  // namespace sitewalk
