#pragma once

#include <emscripten/val.h>

#include <string>

namespace sitewalk {

// The page's parsed site file made the table of the app created next: {sites: [{name, model,
// sound, base, height}]}, the sound a file name or null, the height in metres or null; {error}
// with the one-line message for a bad file.
emscripten::val UseSitesFromPage(const emscripten::val& document, const std::string& fileName);
// The built-in sites in the same form.
emscripten::val BuiltInSitesForPage();

}  // namespace sitewalk
