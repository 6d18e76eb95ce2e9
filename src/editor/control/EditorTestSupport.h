#pragma once
// A window with one code editor on it, in a fixed bright appearance (tests switch to a fixed dark
// one), with the colours an owner assigns when it creates the editor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/control/CodeEditField.h"
#include "editor/text/EditFieldGlobals.h"
#include "editor/text/MessageCenter.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"

namespace editor_testing {

using platform::Color;

inline const Color kBack(255, 255, 255), kText(0, 0, 0), kGutter(0xEE, 0xEE, 0xEE),
    kNumbers(0x30, 0x30, 0x90), kSelection(0x90, 0xD0, 0x90), kCaret(0xD0, 0x00, 0xD0);
inline const Color kDarkFill(0x20, 0x20, 0x20), kDarkText(0xE0, 0xE0, 0xE0);

inline void UseAppearance(bool dark) {
  EditFieldGlobals::SetAppearance({[dark] { return dark; },
                                   [dark] { return dark ? kDarkFill : Color(255, 255, 255); },
                                   [dark] { return dark ? kDarkText : Color(0, 0, 0); }});
}

template <int W = 500, int H = 300>
class EditorFixture : public platform::testing::WindowFixture<W + 20, H + 20> {
protected:
  void SetUp() override {
    platform::testing::WindowFixture<W + 20, H + 20>::SetUp();
    UseAppearance(false);
    field = this->template Add<CodeEditField>(0, 0, W, H);
    // What an owner's layout does when it makes the control.
    field->SetIgnoreRepaint(false);
    field->SetBackColor(kBack);
    field->SetTextColor(kText);
    field->SetGutterBackgroundColor(kGutter);
    field->SetGutterSeparationLineColor(Color(0xA0, 0xA0, 0xA0));
    field->SetLineNumbersColor(kNumbers);
    field->SetTextSelectionColor(kSelection);
    field->SetCaretColor(kCaret);
    field->TextChanged = [this] { ++textChanged; };
  }
  void TearDown() override {
    field.reset();
    platform::testing::WindowFixture<W + 20, H + 20>::TearDown();
    EditFieldGlobals::ResetAppearance();
  }
  void Show() { this->ShowWindow(); }
  // Waits until the highlighting task has coloured everything: until the run under way, or the
  // one this starts, has ended. HighlightingComplete cannot tell that: its report is queued and
  // arrives on a later turn of the loop, so one left from an earlier run may come in while this
  // run has lines to go (a loaded machine leaves it waiting long enough for that).
  bool WaitForColouring() {
    field->Highlight();
    return ::testing::RunLoopUntil([&] { return !field->HighLighterTaskBusy(); });
  }
  std::shared_ptr<CodeEditField> field;
  int textChanged = 0;
};

} // namespace editor_testing
