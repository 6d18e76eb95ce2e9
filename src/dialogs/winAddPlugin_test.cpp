/*
 * Checks which typed rows the plug-in dialog adds to the test host's list and which it refuses.
 * Run drives the dialog from inside its modal call and expects it to end up closed; Add builds on
 * Run to enter one row by keyboard.
 */
#include "dialogs/winAddPlugin.h"

#include "dialogs/DialogsTestSupport.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"

namespace {

class PluginDialog : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    ShowHost();
    // This order is not alphabetical, so sorting on append would show up in the final list.
    host->plugins = {"cordova-plugin-device", "a-plugin"};
  }
  void Run(const std::function<void(winAddPlugin &)> &drive) {
    auto dialog = winAddPluginInstance();
    platform::testing::WhenShown(*dialog, [dialog, drive] {
      drive(*dialog);
      // The body must close the window or trigger its closing. If it does not, the wait fails the
      // test, and the Close below still lets the modal call return.
      EXPECT_TRUE(::testing::RunLoopUntil([&] { return !dialog->IsOpen(); }));
      if (dialog->IsOpen())
        dialog->Close();
    });
    ShowAddPlugin();
  }
  // Types row and confirms it with Return.
  void Add(const std::string &row) {
    Run([&](winAddPlugin &d) {
      EXPECT_EQ(d.txtPlugin->Text(), "") << "every opening starts empty";
      d.txtPlugin->SetText(row);
      d.txtPlugin->SetFocus();
      platform::testing::PressKeyInWindow(d, "Return");
    });
  }
};

TEST_F(PluginDialog, AppendsTrimmedRowsUnsortedAndNeverTwice) {
  Run([&](winAddPlugin &d) {
    EXPECT_EQ(d.Title(), "Add Custom Cordova Plugin");
    EXPECT_EQ(d.Width(), 448);
    EXPECT_EQ(d.Height(), 140);
    SaveDialogShot(d, "winAddPlugin");
    d.txtPlugin->SetText("  cordova-plugin-camera ");
    platform::testing::ClickButton(*d.pbAddPlugin);
  });
  // Four rows are typed but three are added: the last one names the camera plug-in again, in other
  // case and with an option.
  for (std::string row : {"@scope/p@1.2.3", "p --variable A=\"x y\"",
                          "https://github.com/me/plugin.git#1.0", "Cordova-Plugin-Camera --save"})
    Add(row);
  EXPECT_EQ(host->plugins,
            (std::vector<std::string>{"cordova-plugin-device", "a-plugin", "cordova-plugin-camera",
                                      "@scope/p@1.2.3", "p --variable A=\"x y\"",
                                      "https://github.com/me/plugin.git#1.0"}));
  // The skipped duplicate was no error, so no message appeared.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PluginDialog, RefusesWhatIsNoPluginRowAndStaysOpen) {
  Run([&](winAddPlugin &d) {
    // A semicolon, a shell substitution and a line break each spoil the row; the last two cases
    // are empty after trimming.
    for (std::string bad : {"x;touch pwned", "$(id)", "p\nq", "", "   "}) {
      d.txtPlugin->SetText(bad);
      platform::testing::ClickButton(*d.pbAddPlugin);
      EXPECT_TRUE(d.IsOpen()) << bad;
    }
    EXPECT_EQ(Messages(),
              std::vector<std::string>(
                  5, "Please enter a plug-in id or npm name, optionally with --options."));
    // Refusals leave the window open, so Cancel has to end the run that Run waits on.
    platform::testing::ClickButton(*d.pbCancel);
  });
  EXPECT_EQ(host->plugins.size(), 2u);
}

} // namespace
