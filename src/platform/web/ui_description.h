#pragma once

#include <string>

namespace sitewalk {

class Engine;
struct DialogPassRecord;

// The page's elements as one JSON text: the scene's name, the dialog layout's size, the live
// active objects of the scene that carry a text label or a button (in scene order), and the
// windows and controls of the last GUI pass. Equal states give equal texts, so the host can tell
// the page only of changes.
std::string DescribeUi(const Engine& engine, const DialogPassRecord& pass, int screenWidth,
                       int screenHeight);

}  // namespace sitewalk
