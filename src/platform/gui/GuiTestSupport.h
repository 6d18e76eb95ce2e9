#pragma once
// Test helpers for windows and controls: a fixture that opens a window of W x H and closes it,
// plus the synthetic input of SyntheticInput.h.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SyntheticInput.h"
#include "testing/TestSupport.h"

namespace platform::testing {

// Renders a control as shown now.
std::shared_ptr<Picture> RenderControl(DesktopUIControl &control);
// Waits until the window is mapped and its layout has the window's size.
bool WaitForLayout(DesktopWindow &window, int timeoutMs = 10000);

template <int W, int H> class WindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetStrict(true);
    window = std::make_shared<DesktopWindow>();
    window->SetTitle("test window");
    window->SetBounds(40, 40, W, H);
  }
  void TearDown() override {
    if (window && window->IsOpen())
      window->Close();
    window.reset();
    ScriptedAnswers::Reset();
    ProcessEvents();
  }
  // Shows the window and waits until it is laid out at W x H.
  void ShowWindow() {
    window->Show();
    ASSERT_TRUE(WaitForLayout(*window)) << "the window never got its size";
  }
  template <class C> std::shared_ptr<C> Add(int left, int top, int width, int height) {
    auto c = std::make_shared<C>();
    c->SetBounds(left, top, width, height);
    window->AddControl(c);
    return c;
  }
  std::shared_ptr<DesktopWindow> window;
};

} // namespace platform::testing
