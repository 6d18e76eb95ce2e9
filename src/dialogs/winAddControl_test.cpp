/*
 * Exercises the Add Element dialog with simulated clicks and key presses and checks what reaches
 * the test host. The fixture gives the host two existing elements and one control with declared
 * properties. Run shows the dialog modally and executes the test body inside that modal call, so
 * checks on the window sit in the body and checks on the handed-back data can follow it.
 */
#include "dialogs/winAddControl.h"

#include "dialogs/DialogsTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"

namespace {

using Props = std::vector<std::pair<std::string, std::string>>;

class AddElementDialog : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    ShowHost();
    host->elements = {"btn1", "Title"};
    host->control = "Card";
    // Lines before the dashes declare a name and its kind; each block after them lists the choices
    // for one name. The sizeX block would expose a lookup by prefix, because size must offer small
    // and large, not huge. The second size row feeds the test of folding equal keys.
    host->props["Card"] = "size|options\ncolor|options\nlabel|text\nsize|text\n---\n"
                          "<<<sizeX\nhuge\n>>>\n<<<size\nsmall\nlarge\n>>>\n<<<color\nred\n>>>\n";
  }
  // Opens the dialog modally over the host window and runs drive once it shows; returns when
  // the dialog has closed.
  void Run(const std::function<void(winAddControl &)> &drive) {
    // The hook is set before ShowAddControl because that call blocks until the window closes. It
    // works only if ShowAddControl picks up this same instance, which the local pointer keeps
    // alive.
    auto dialog = winAddControlInstance();
    platform::testing::WhenShown(*dialog, [dialog, drive] {
      drive(*dialog);
      // A failed ASSERT in the body leaves just that lambda, perhaps with the window still open.
      // Closing it here lets the modal call return.
      if (dialog->IsOpen())
        dialog->Close();
    });
    ShowAddControl();
    EXPECT_FALSE(dialog->IsOpen());
  }
};

TEST_F(AddElementDialog, ListsThePropertiesAndHandsBackTheNameAndPickedValues) {
  // A leftover value, so that the first check in the body proves the opening cleared it.
  host->createName = "earlier";
  Run([&](winAddControl &d) {
    EXPECT_EQ(host->createName, "") << "opening hands back an empty name first";
    EXPECT_EQ(d.Title(), "Add Element");
    EXPECT_EQ(d.Width(), 415);
    EXPECT_EQ(d.Height(), 325);
    EXPECT_FALSE(d.Resizeable());
    auto &list = *d.lstProperties;
    ASSERT_TRUE(platform::testing::WaitForRows(list));
    ASSERT_EQ(list.RowCount(), 4);
    EXPECT_EQ(list.HeaderAt(0), "Property");
    EXPECT_EQ(list.HeaderAt(1), "Value");
    EXPECT_EQ(list.CellTextAt(0, 0), "size");
    EXPECT_EQ(std::any_cast<std::string>(list.CellTagAt(0, 1)), "small\rlarge");
    // Row 2 is label, declared as text, so it carries no tag and later opens no menu.
    EXPECT_FALSE(list.RowTagAt(2).has_value());

    // The first press on a value cell only selects; the next offers the block's values.
    platform::testing::ListClickCell(list, 0, 1);
    EXPECT_EQ(list.SelectedRowIndex(), 0);
    EXPECT_TRUE(platform::ScriptedAnswers::Asked().empty());
    // The answer is queued ahead of the click, since the menu is opened and answered while the
    // click is handled.
    platform::ScriptedAnswers::QueueMenuItem("large");
    platform::testing::ListClickCell(list, 0, 1);
    auto menu = platform::ScriptedAnswers::LastAsked();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->Buttons, (std::vector<std::string>{"small", "large"}));
    EXPECT_EQ(list.CellTextAt(0, 1), "large");

    // Dismissing leaves the value; a row of another kind takes no value.
    platform::ScriptedAnswers::QueueCancel();
    platform::testing::ListClickCell(list, 0, 1);
    EXPECT_EQ(list.CellTextAt(0, 1), "large");
    const size_t asked = platform::ScriptedAnswers::Asked().size();
    platform::testing::ListClickCell(list, 2, 1);
    EXPECT_EQ(list.SelectedRowIndex(), 2);
    EXPECT_EQ(platform::ScriptedAnswers::Asked().size(), asked);
    EXPECT_EQ(list.CellTextAt(2, 1), "");

    SaveDialogShot(d, "winAddControl");
    d.txtName->SetText(" btn2 ");
    platform::testing::ClickButton(*d.cmdAddControl);
  });
  EXPECT_EQ(host->createName, "btn2");
  // The second "size" row has the same key: one entry, the lower row's value.
  EXPECT_EQ(host->createProps, (Props{{"size", ""}, {"color", ""}, {"label", ""}}));
}

TEST_F(AddElementDialog, RefusesNamesThatAreNoUnusedIdAndStaysOpen) {
  Run([&](winAddControl &d) {
    // The cases are an empty name, a leading digit, a space, a name that differs from the existing
    // btn1 only in case, and a quote character.
    for (std::string bad : {"", "1a", "a b", "BTN1", "x\"y"}) {
      d.txtName->SetText(bad);
      platform::testing::ClickButton(*d.cmdAddControl);
      EXPECT_TRUE(d.IsOpen()) << bad;
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back(), "Please enter an unused name of letters, digits, \"_\" and "
                                   "\"-\", starting with a letter.")
          << bad;
    }
    // Five bad names and five messages: each refusal reports exactly once.
    EXPECT_EQ(Messages().size(), 5u);
    EXPECT_EQ(host->createName, "");
  });
  EXPECT_EQ(host->createName, "");
}

TEST_F(AddElementDialog, CancelAfterAnAddHandsBackAnEmptyNameAndReopensEmpty) {
  Run([&](winAddControl &d) {
    d.txtName->SetText("hero");
    d.txtName->SetFocus();
    platform::testing::PressKeyInWindow(d, "Return");
    // The key press may take effect on a later turn of the run loop, so the test waits for the
    // window to close.
    EXPECT_TRUE(::testing::RunLoopUntil([&] { return !d.IsOpen(); }));
  });
  EXPECT_EQ(host->createName, "hero");
  host->props.clear();
  Run([&](winAddControl &d) {
    EXPECT_EQ(d.txtName->Text(), "");
    EXPECT_EQ(d.lstProperties->RowCount(), 0) << "a control without .props lists nothing";
    platform::testing::PressKeyInWindow(d, "Escape");
    EXPECT_TRUE(::testing::RunLoopUntil([&] { return !d.IsOpen(); }));
  });
  // The name was "hero" before this run, so an empty one shows that the opening cleared it and
  // Escape stored nothing.
  EXPECT_EQ(host->createName, "");
}

} // namespace
