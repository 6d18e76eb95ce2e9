#pragma once
// Test helpers for windows and controls: a fixture that opens a window of W x H and closes it,
// plus the synthetic input of SyntheticInput.h.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/sys/TestSupport.h"

namespace platform::testing {

template <int W, int H> class WindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    PrepareToolkitForTests();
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
    ASSERT_TRUE(WaitForLayout(*window, W, H)) << "the window never got its size";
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
