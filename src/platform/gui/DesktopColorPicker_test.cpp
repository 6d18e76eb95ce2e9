/*
 * Runs the colour picker in a window and checks its swatch, the chooser it opens and the events it
 * raises. Two helpers reach into the open dialog to read its colour or to answer it as a user
 * would, so a test can follow a press through to ColorSelected and Closed. The last test queues
 * its answers through ScriptedAnswers instead, and no dialog opens until the queue is empty.
 * Events are gathered in local variables that the callbacks capture by reference.
 */
#include "platform/gui/DesktopColorPicker.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"

using namespace platform;
using platform::testing::CountPixels;
using platform::testing::Near;

using DesktopColorPickerTest = platform::testing::WindowFixture<300, 200>;

namespace {

// Reads the colour from the dialog itself, so a chooser must be open; the channels run from 0 to
// 1, not from 0 to 255.
GdkRGBA ChooserColor(const DesktopColorPicker &picker) {
  GdkRGBA rgba{};
  gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(picker.ChooserDialog()), &rgba);
  return rgba;
}

// What a user does in the open chooser: picks a colour and answers.
void Answer(DesktopColorPicker &picker, const GdkRGBA &rgba, int response) {
  // A failed ASSERT_NE returns from this helper alone; the calling test still goes on.
  ASSERT_NE(picker.ChooserDialog(), nullptr);
  // The colour goes in before the response, because the response closes the chooser.
  gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(picker.ChooserDialog()), &rgba);
  gtk_dialog_response(GTK_DIALOG(picker.ChooserDialog()), response);
}

} // namespace

TEST_F(DesktopColorPickerTest, ButtonShowsItsColour) {
  auto picker = Add<DesktopColorPicker>(10, 10, 60, 30);
  picker->SetSelectedColor(Color(255, 0, 0));
  ShowWindow();
  // 40 x 15 is 600 of the control's 60 x 30 = 1800 pixels, which leaves room for a button's frame
  // around the swatch.
  EXPECT_TRUE(platform::testing::WaitForPixels(*picker, Near(Color(255, 0, 0)), 40 * 15));
  EXPECT_EQ(CountPixels(*platform::testing::RenderControl(*picker), Near(Color(0, 0, 255))), 0);

  picker->SetSelectedColor(Color(0, 0, 255));
  EXPECT_TRUE(platform::testing::WaitForPixels(*picker, Near(Color(0, 0, 255)), 40 * 15));
  EXPECT_EQ(CountPixels(*platform::testing::RenderControl(*picker), Near(Color(255, 0, 0))), 0);
}

TEST_F(DesktopColorPickerTest, ClickOpensTheChooserAndAChoiceComesBackThroughTheEvents) {
  auto picker = Add<DesktopColorPicker>(10, 10, 60, 30);
  picker->SetSelectedColor(Color(0, 128, 0));
  picker->SetTitle("Choose a color");
  ShowWindow();
  std::vector<Color> selected;
  int closed = 0;
  picker->ColorSelected = [&](const Color &c) { selected.push_back(c); };
  picker->Closed = [&] { ++closed; };

  platform::testing::Click(*picker, 20, 10);
  platform::testing::ProcessEvents();
  ASSERT_TRUE(picker->IsChooserOpen());
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(picker->ChooserDialog())), "Choose a color");
  // No parent window was set, so the chooser has to belong to the window the picker sits in.
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(picker->ChooserDialog())),
            GTK_WINDOW(window->NativeWindow()));
  GdkRGBA start = ChooserColor(*picker);
  EXPECT_NEAR(start.green, 128 / 255.0, 0.01);
  EXPECT_NEAR(start.red, 0, 0.01);

  // GTK emits the response signal inside the call, so the results can be checked with no event
  // loop turn in between. Green 0.5 is 127.5 of 255 and is expected to come back as 128.
  Answer(*picker, GdkRGBA{1.0, 0.5, 0.0, 1.0}, GTK_RESPONSE_OK);
  EXPECT_FALSE(picker->IsChooserOpen());
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0], Color(255, 128, 0));
  EXPECT_EQ(picker->SelectedColor(), Color(255, 128, 0));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(platform::testing::WaitForPixels(*picker, Near(Color(255, 128, 0), 20), 40 * 15));

  // Cancelling, closing the chooser window or closing it from code chooses nothing.
  for (int response : {int(GTK_RESPONSE_CANCEL), int(GTK_RESPONSE_DELETE_EVENT), 0}) {
    SCOPED_TRACE(response);
    picker->Press();
    ASSERT_TRUE(picker->IsChooserOpen());
    // 0 stands for no response here: it marks the round that closes the chooser from code.
    if (response != 0)
      Answer(*picker, GdkRGBA{0, 0, 1.0, 1.0}, response);
    else
      picker->Close();
    EXPECT_FALSE(picker->IsChooserOpen());
  }
  // The rounds that answered had put blue into the chooser first, so a colour leaking out of a
  // cancelled chooser would show up here.
  EXPECT_EQ(selected.size(), 1u);
  EXPECT_EQ(picker->SelectedColor(), Color(255, 128, 0));
  // One Closed came with the choice and one with each of the three rounds above.
  EXPECT_EQ(closed, 4);
  picker->Close(); // nothing open: no second Closed
  EXPECT_EQ(closed, 4);

  // A disabled picker opens nothing.
  picker->SetEnabled(false);
  picker->Press();
  EXPECT_FALSE(picker->IsChooserOpen());
}

TEST_F(DesktopColorPickerTest, ShowFromCodeAndTheOpacityControl) {
  // Kept as a member and never placed: the chooser belongs to the window given as its parent.
  DesktopColorPicker picker;
  picker.SetParentWindow(window);
  ShowWindow();
  std::vector<Color> selected;
  picker.ColorSelected = [&](const Color &c) { selected.push_back(c); };

  struct Case {
    bool hasAlpha;
    double opacity;
    Color expected;
  };
  const Case cases[] = {
      {true, 0.5, Color::FromOpacity(10, 20, 30, 0.5)},
      {true, 1.0, Color(10, 20, 30)},
      {false, 0.5, Color(10, 20, 30)}, // without the control every colour is opaque
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.hasAlpha);
    picker.SetHasAlpha(c.hasAlpha);
    // The start colour is partly transparent in every round, so the round without the control also
    // shows that the chooser starts opaque: alpha 1.0 instead of 0.25.
    picker.Show(Color::FromOpacity(200, 100, 50, 0.25), "Choose a Tile Color", 20, 20, 230, 415);
    ASSERT_TRUE(picker.IsChooserOpen());
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(picker.ChooserDialog())), "Choose a Tile Color");
    EXPECT_EQ(gtk_color_chooser_get_use_alpha(GTK_COLOR_CHOOSER(picker.ChooserDialog())),
              c.hasAlpha);
    GdkRGBA start = ChooserColor(picker);
    EXPECT_NEAR(start.red, 200 / 255.0, 0.01);
    EXPECT_NEAR(start.alpha, c.hasAlpha ? 0.25 : 1.0, 0.01);
    Answer(picker, GdkRGBA{10 / 255.0, 20 / 255.0, 30 / 255.0, c.opacity}, GTK_RESPONSE_OK);
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.back(), c.expected);
  }

  // A choice made through the API reaches the same event, open chooser or not.
  picker.SetHasAlpha(false);
  picker.ChooseColor(Color::FromOpacity(1, 2, 3, 0.1));
  EXPECT_EQ(selected.back(), Color(1, 2, 3));
  // Three choices from the table and one from ChooseColor, which was made with no chooser open.
  EXPECT_EQ(selected.size(), 4u);
}

TEST_F(DesktopColorPickerTest, ScriptedAnswersChooseOrCancelWithoutARealChooser) {
  auto picker = Add<DesktopColorPicker>(10, 10, 60, 30);
  picker->SetSelectedColor(Color(0, 128, 0));
  picker->SetTitle("Pick");
  ShowWindow();
  std::vector<Color> selected;
  int closed = 0;
  picker->ColorSelected = [&](const Color &c) { selected.push_back(c); };
  picker->Closed = [&] { ++closed; };

  // The rows run in order on one picker and build on each other: the cancel row expects the colour
  // that the row before it left behind.
  struct Case {
    const char *what;
    std::function<void()> queue;
    bool hasAlpha;
    std::vector<Color> want; // what ColorSelected reports
    Color shown;             // the picker's colour afterwards
  } cases[] = {
      {"a colour",
       [] { ScriptedAnswers::QueueColor(Color(1, 2, 3)); },
       false,
       {Color(1, 2, 3)},
       Color(1, 2, 3)},
      {"an opacity dropped without the control",
       [] { ScriptedAnswers::QueueColor(Color::FromOpacity(4, 5, 6, 0.5)); },
       false,
       {Color(4, 5, 6)},
       Color(4, 5, 6)},
      {"an opacity kept with it",
       [] { ScriptedAnswers::QueueColor(Color::FromOpacity(4, 5, 6, 0.5)); },
       true,
       {Color::FromOpacity(4, 5, 6, 0.5)},
       Color::FromOpacity(4, 5, 6, 0.5)},
      {"cancel",
       [] { ScriptedAnswers::QueueCancel(); },
       true,
       {},
       Color::FromOpacity(4, 5, 6, 0.5)},
      {"OK on the start colour",
       [] { ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action); },
       true,
       {Color::FromOpacity(4, 5, 6, 0.5)},
       Color::FromOpacity(4, 5, 6, 0.5)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    selected.clear();
    closed = 0;
    picker->SetHasAlpha(c.hasAlpha);
    // A copy, since SelectedColor returns a reference and the press below may change the colour
    // behind it.
    Color start = picker->SelectedColor();
    c.queue();
    picker->Press();
    EXPECT_FALSE(picker->IsChooserOpen()) << "no real chooser while answers are queued";
    // The press must have used up its one answer, or the next row would get it.
    EXPECT_EQ(ScriptedAnswers::PendingCount(), 0u);
    EXPECT_EQ(selected, c.want);
    // Closed is raised once per press, for a cancel as well as for a choice.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(picker->SelectedColor(), c.shown);
    auto asked = ScriptedAnswers::LastAsked();
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->Kind, AskedQuestion::Kinds::ColorChooser);
    EXPECT_EQ(asked->Title, "Pick");
    EXPECT_EQ(asked->StartColor, start);
    EXPECT_EQ(asked->HasAlpha, c.hasAlpha);
  }

  // Nothing queued, strict as the fixture is: the real chooser opens (it does not block anyone).
  picker->Press();
  platform::testing::ProcessEvents();
  EXPECT_TRUE(picker->IsChooserOpen());
  picker->Close();
}
