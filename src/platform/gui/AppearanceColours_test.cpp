// Colours fixed for the bright appearance, as the controls draw them in the dark one: read from
// the window as drawn, while the theme turns dark and back under the open window.
#include <gtest/gtest.h>

#include <map>

#include "platform/gui/Appearance.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/ShownTexts.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"

using namespace platform;
using platform::testing::PreferDarkTheme;
using platform::testing::ShownText;

namespace {

const Color kBlack(0, 0, 0), kWhite(255, 255, 255);

TEST(AppearanceColourRule, DarkCounterpartsOfBrightColours) {
  ::testing::InitRuntimeOnce();
  platform::testing::PrepareToolkitForTests();
  struct Case {
    Color in, inverted;
  } cases[] = {
      {kBlack, kWhite},
      {kWhite, kBlack},
      {Color(0, 255, 0), Color(89, 255, 89)},    // L = 0.5: toward white by 0.35
      {Color(255, 0, 0), Color(255, 119, 119)},  // L = 1/3: toward white by 0.4667
      {Color(200, 200, 200), Color(90, 90, 90)}, // L = 0.784: toward black by 0.549
      {Color(245, 245, 245), Color(80, 80, 80)}, // a pale text becomes a dark one
  };
  for (const Case &c : cases)
    EXPECT_EQ(InvertedModeColor(c.in), c.inverted) << c.in.ToHTML();

  PreferDarkTheme(false);
  const Color seeThrough(10, 20, 30, 100);
  EXPECT_EQ(AdjustColorForAppearance(seeThrough), seeThrough);
  EXPECT_EQ(TextColorForAppearance(kBlack), kBlack);
  EXPECT_EQ(BackgroundColorForAppearance(kWhite), kWhite);

  PreferDarkTheme(true);
  ASSERT_TRUE(IsDarkAppearance());
  EXPECT_EQ(AdjustColorForAppearance(kWhite), SystemFillColor());
  EXPECT_EQ(AdjustColorForAppearance(kBlack), SystemTextColor());
  EXPECT_EQ(AdjustColorForAppearance(Color(200, 200, 200)), Color(90, 90, 90));
  // A text or ground made for the bright appearance is derived; one that already suits the dark
  // appearance (a pale text, a black console) stays. The alpha stays with the colour.
  EXPECT_EQ(TextColorForAppearance(kBlack), SystemTextColor());
  EXPECT_EQ(TextColorForAppearance(Color(0, 0, 0, 128)),
            Color(SystemTextColor().Red, SystemTextColor().Green, SystemTextColor().Blue, 128));
  EXPECT_EQ(TextColorForAppearance(Color(245, 245, 245)), Color(245, 245, 245));
  EXPECT_EQ(TextColorForAppearance(kWhite), kWhite);
  EXPECT_EQ(BackgroundColorForAppearance(kWhite), SystemFillColor());
  EXPECT_EQ(BackgroundColorForAppearance(kBlack), kBlack);
  EXPECT_EQ(BackgroundColorForAppearance(Color(245, 245, 245)), Color(80, 80, 80));
  // A pair fixed together keeps its colours while it reads; a pale text on a white ground does
  // not, and the ground takes the dark counterpart while the text made for the dark stays.
  const Color pale(245, 245, 245), red(255, 0, 0);
  EXPECT_EQ(TextColorForAppearance(kBlack, &kWhite), kBlack);
  EXPECT_EQ(BackgroundColorForAppearance(kWhite, &kBlack), kWhite);
  EXPECT_EQ(TextColorForAppearance(pale, &kWhite), pale);
  EXPECT_EQ(BackgroundColorForAppearance(kWhite, &pale), SystemFillColor());
  EXPECT_EQ(TextColorForAppearance(red), red);
  EXPECT_EQ(TextColorForAppearance(Color(0, 0, 255)), Color(148, 148, 255));
  EXPECT_DOUBLE_EQ(ContrastRatio(kBlack, kWhite), 21);
  EXPECT_DOUBLE_EQ(ContrastRatio(red, red), 1);
  PreferDarkTheme(false);
}

// The highlight under selected text reads in either theme, and stays the theme's colour where it
// must be deepened (the bright theme's blue under white falls short of 4.5:1).
TEST(AppearanceColourRule, TheHighlightUnderSelectedTextReads) {
  ::testing::InitRuntimeOnce();
  platform::testing::PrepareToolkitForTests();
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "bright");
    PreferDarkTheme(dark);
    const Color theme = SystemHighlightColor(), text = SystemSelectedTextColor();
    const Color readable = ReadableHighlightColor();
    EXPECT_GE(ContrastRatio(readable, text), 4.5)
        << readable.ToHTML() << " under " << text.ToHTML();
    if (ContrastRatio(theme, text) >= 4.5) {
      EXPECT_EQ(readable, theme);
    }
    EXPECT_TRUE(platform::testing::Near(theme, 40)(readable))
        << readable.ToHTML() << " for " << theme.ToHTML();
  }
  PreferDarkTheme(false);
}

class AppearanceColours : public platform::testing::WindowFixture<420, 260> {
protected:
  void TearDown() override {
    PreferDarkTheme(false);
    WindowFixture::TearDown();
  }
  // The texts shown now, by control; waits for a frame drawn in the appearance asked for.
  std::map<DesktopUIControl *, ShownText> Shown() {
    std::map<DesktopUIControl *, ShownText> byControl;
    ::testing::RunLoopFor(50);
    for (const auto &t : platform::testing::ShownTexts(*window))
      byControl[t.control] = t;
    return byControl;
  }
};

// A label's black, a text area's white behind the theme's text and a button's black caption turn
// into the theme's colours when the theme turns dark under the open window, and back; a field's
// black on white and a console's white on black keep the colours they read in.
TEST_F(AppearanceColours, FixedBrightColoursFollowTheThemeAndKeepTheirContrast) {
  PreferDarkTheme(false);
  auto label = Add<Label>(10, 10, 200, 20);
  label->SetText("Toolbox (40)");
  label->SetTextColor(kBlack);
  auto field = Add<TextField>(10, 40, 200, 26);
  field->SetText("Demo Shop");
  field->SetBackgroundColor(kWhite);
  field->SetTextColor(kBlack);
  auto area = Add<TextArea>(10, 75, 300, 60);
  area->SetText("self.addEventListener('install')");
  area->SetBackgroundColor(kWhite);
  auto console = Add<TextArea>(10, 145, 300, 50);
  console->SetText("console output");
  console->SetBackgroundColor(kBlack);
  console->SetTextColor(kWhite);
  auto button = Add<BevelButton>(220, 10, 150, 26);
  button->SetCaption("SW Template");
  button->SetTextColor(kBlack);
  ShowWindow();
  // The field shows its text unselected, in its own colours.
  console->SetFocus();
  field->SetSelStart(0);
  field->SetSelLength(0);

  auto near = [](const Color &want) { return platform::testing::Near(want, 40); };
  auto bright = Shown();
  ASSERT_EQ(bright.size(), 5u);
  EXPECT_TRUE(near(kBlack)(bright[label.get()].ink)) << bright[label.get()].ink.ToHTML();
  EXPECT_EQ(bright[field.get()].ground, kWhite);
  EXPECT_TRUE(near(kBlack)(bright[field.get()].ink));
  EXPECT_EQ(bright[area.get()].ground, kWhite);
  EXPECT_EQ(bright[console.get()].ground, kBlack);
  EXPECT_TRUE(near(kBlack)(bright[button.get()].ink));

  PreferDarkTheme(true);
  ASSERT_TRUE(IsDarkAppearance());
  auto dark = Shown();
  ASSERT_EQ(dark.size(), 5u);
  for (const auto &[control, t] : dark)
    EXPECT_GE(t.contrast, 3.0) << t.text << ": " << t.ink.ToHTML() << " on " << t.ground.ToHTML();
  EXPECT_TRUE(near(SystemTextColor())(dark[label.get()].ink)) << dark[label.get()].ink.ToHTML();
  EXPECT_EQ(dark[field.get()].ground, kWhite);
  EXPECT_TRUE(near(kBlack)(dark[field.get()].ink));
  EXPECT_EQ(dark[area.get()].ground, SystemFillColor());
  EXPECT_EQ(dark[console.get()].ground, kBlack);
  EXPECT_TRUE(near(kWhite)(dark[console.get()].ink));
  EXPECT_TRUE(near(SystemTextColor())(dark[button.get()].ink)) << dark[button.get()].ink.ToHTML();

  PreferDarkTheme(false);
  auto again = Shown();
  EXPECT_TRUE(near(kBlack)(again[label.get()].ink));
  EXPECT_EQ(again[field.get()].ground, kWhite);
  EXPECT_EQ(again[area.get()].ground, kWhite);
}

} // namespace
