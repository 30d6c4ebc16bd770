/*
 * Drives RecordedDialogs pass by pass, with no real screen. A click is scheduled first, then a
 * pass is drawn between BeginPass and EndPass, and the return value of Button tells whether that
 * button took the click. What was drawn is read back through lastPass(). The order of passes
 * matters: ClickButton looks a caption up in the pass before, and a modal window still blocks
 * input in the pass after the one that drew it.
 */
#include "hosts/dialogs/recorded_dialogs.h"

#include <gtest/gtest.h>

namespace sitewalk {
namespace {

// One pass with a window at (100, 200) holding a label and two buttons.
struct Drawn {
  bool ok = false;
  bool cancel = false;
};

// The controls are placed relative to the window, so on the screen OK begins at (110, 270) and
// Cancel at (290, 270), both 100 wide and 20 high. The clicks in the tests below are given in
// screen coordinates.
Drawn DrawWindowPass(RecordedDialogs& dialogs) {
  Drawn drawn;
  dialogs.BeginPass();
  dialogs.ModalWindow(
      7, {100, 200, 300, 100},
      [&](int) {
        dialogs.Label({10, 10, 280, 50}, "message");
        drawn.ok = dialogs.Button({10, 70, 100, 20}, "OK");
        drawn.cancel = dialogs.Button({190, 70, 100, 20}, "Cancel");
      },
      "Title");
  dialogs.EndPass();
  return drawn;
}

TEST(RecordedDialogs, RecordsWindowsAndControlsInScreenCoordinates) {
  RecordedDialogs dialogs;
  EXPECT_EQ(dialogs.ScreenWidth(), 1080);
  EXPECT_EQ(dialogs.ScreenHeight(), 2340);
  DrawWindowPass(dialogs);
  const DialogPassRecord& pass = dialogs.lastPass();
  ASSERT_EQ(pass.windows.size(), 1u);
  EXPECT_EQ(pass.windows[0].id, 7);
  EXPECT_EQ(pass.windows[0].rect, (ScreenRect{100, 200, 300, 100}));
  EXPECT_EQ(pass.windows[0].title, "Title");
  ASSERT_EQ(pass.controls.size(), 3u);
  EXPECT_EQ(pass.controls[0].kind, DialogControlRecord::Kind::kLabel);
  // The label's (10, 10) is moved by the window's (100, 200) and its size is kept.
  EXPECT_EQ(pass.controls[0].rect, (ScreenRect{110, 210, 280, 50}));
  EXPECT_EQ(pass.controls[2].text, "Cancel");
  EXPECT_EQ(pass.controls[2].rect, (ScreenRect{290, 270, 100, 20}));
  // An index into pass.windows, not the window's id, which is 7 here.
  EXPECT_EQ(pass.controls[2].window, 0);
  EXPECT_TRUE(dialogs.modalShown());
}

TEST(RecordedDialogs, AClickIsTakenByTheButtonUnderItInTheNextPassOnly) {
  struct Case {
    const char* name;
    float x, y;
    bool ok, cancel;
  };
  // A button's left and top edges belong to it and its right edge does not: Cancel covers x from
  // 290 up to but not including 390.
  const Case cases[] = {
      {"centre of OK", 160, 280, true, false},
      {"top-left corner of Cancel", 290, 270, false, true},
      {"just past Cancel's right edge", 390, 280, false, false},
      {"on the label", 150, 230, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedDialogs dialogs;
    dialogs.ScheduleClick(c.x, c.y);
    Drawn first = DrawWindowPass(dialogs);
    EXPECT_EQ(first.ok, c.ok);
    EXPECT_EQ(first.cancel, c.cancel);
    EXPECT_EQ(dialogs.lastPass().clickTaken, c.ok || c.cancel);
    // The same window is drawn again without a new click, so a button that was hit in the first
    // pass must now report false.
    Drawn second = DrawWindowPass(dialogs);
    EXPECT_FALSE(second.ok || second.cancel);
  }
}

TEST(RecordedDialogs, ClickButtonAimsAtTheCentreOfTheCaptionInTheLastPass) {
  RecordedDialogs dialogs;
  // No pass has been drawn yet, so there is no caption to find.
  EXPECT_FALSE(dialogs.ClickButton("OK"));
  DrawWindowPass(dialogs);
  EXPECT_FALSE(dialogs.ClickButton("Nope"));
  EXPECT_TRUE(dialogs.ClickButton("Cancel"));
  Drawn drawn = DrawWindowPass(dialogs);
  EXPECT_TRUE(drawn.cancel);
  EXPECT_FALSE(drawn.ok);
  // Cancel was recorded at (290, 270) with size 100 by 20, so its centre is (290 + 50, 270 + 10).
  EXPECT_EQ(*dialogs.lastPass().click, std::make_pair(340.0f, 280.0f));
}

TEST(RecordedDialogs, AModalWindowKeepsControlsOutsideItFromInput) {
  RecordedDialogs dialogs;
  // Draws one button before the place of the window and one after it, and returns what each
  // reported. The window lies far from both, so a refused click is due to its being modal, not to
  // its covering the button.
  auto drawLoose = [&](bool withWindow) {
    dialogs.BeginPass();
    bool loose = dialogs.Button({0, 0, 50, 50}, "Loose");
    if (withWindow)
      dialogs.ModalWindow(
          0, {500, 500, 10, 10}, [](int) {}, "Modal");
    bool late = dialogs.Button({60, 0, 50, 50}, "Late");
    dialogs.EndPass();
    return std::make_pair(loose, late);
  };
  dialogs.ScheduleClick(10, 10);
  EXPECT_TRUE(drawLoose(false).first);
  // The window shown in the previous pass blocks controls drawn before it in this one.
  drawLoose(true);
  dialogs.ScheduleClick(10, 10);
  EXPECT_FALSE(drawLoose(true).first);
  dialogs.ScheduleClick(70, 10);
  EXPECT_FALSE(drawLoose(true).second);
  // Once no window is shown any more, the control takes input again.
  drawLoose(false);
  // The pass without a click just before is needed: in that pass the window of the pass before it
  // would still block the button.
  dialogs.ScheduleClick(10, 10);
  EXPECT_TRUE(drawLoose(false).first);
}

TEST(RecordedDialogs, OneClickIsTakenByOneButtonEvenWhereWindowsOverlap) {
  RecordedDialogs dialogs;
  dialogs.ScheduleClick(5, 5);
  dialogs.BeginPass();
  int clicks = 0;
  for (int i = 0; i < 2; ++i) {
    dialogs.ModalWindow(
        0, {0, 0, 100, 100},
        [&](int) {
          // Both windows put the button on the same spot, so the click at (5, 5) lies on both; the
          // one drawn first takes it.
          clicks += dialogs.Button({0, 0, 10, 10}, "B") ? 1 : 0;
        },
        "Twin");
  }
  dialogs.EndPass();
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(dialogs.lastPass().controls.size(), 2u);
  EXPECT_TRUE(dialogs.lastPass().controls[0].clicked);
  // Both windows have id 0, so only their index tells them apart.
  EXPECT_EQ(dialogs.lastPass().controls[1].window, 1);
}

}  // namespace
}  // namespace sitewalk
