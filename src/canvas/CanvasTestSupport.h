/*
 * Supplies a canvas whose event callbacks each append a line of text to a list, and a fixture that
 * builds one afresh for each test. The usual path is to act on the canvas and then call Take,
 * which hands over the lines gathered since the last call. Repaint requests do not appear among
 * the lines; they go into a counter that tests set back to 0 by hand. A separate access class
 * writes and reads the canvas's resize state directly, so a drag can be tested halfway through
 * without mouse input.
 */
#pragma once
// Shared by the canvas tests: a canvas that records its events and repaint requests, and access
// to the mouse state that the paint pass reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/QRVAdvancedCanvas.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"

class QRVAdvancedCanvasTestAccess {
public:
  // An aggregate, so a brace list fills it by position: the handle, then the last point, then the
  // next one.
  struct Resize {
    int64_t handle, lastX, lastY, nextX, nextY;
  };
  // Puts the canvas in the middle of a resize. It leaves the button state alone, so a test that
  // needs the button held must also call SetMouseDown.
  static void StartResize(QRVAdvancedCanvas &c, const Resize &r) {
    c.mResizingObject = true;
    c.SelectedHandle = r.handle;
    c.mLastX = r.lastX;
    c.mLastY = r.lastY;
    c.mNextX = r.nextX;
    c.mNextY = r.nextY;
  }
  static void SetMouseDown(QRVAdvancedCanvas &c, bool down) { c.MouseIsDown = down; }
  static std::vector<int64_t> Preview(const QRVAdvancedCanvas &c) {
    return {c.lobj, c.tobj, c.wobj, c.hobj};
  }
  // Both flags must be set; one alone gives false.
  static bool ClosesEmbeddedControls(const QRVAdvancedCanvas &c) {
    return c.InternalControlNil && c.InternalContainerNil;
  }
};

// Records every event of the canvas as a line of text, and counts repaint requests.
class RecordingCanvas : public QRVAdvancedCanvas {
public:
  // The handlers capture this, so the canvas has to stay at the address where it was built. A test
  // that assigns its own handler to one of these members loses the matching line in the log.
  RecordingCanvas() {
    // A null object reads as none and an unnamed one as a question mark, so the two can be told
    // apart in the log.
    auto name = [](const ObjectPtr &o) { return o ? (o->Name.empty() ? "?" : o->Name) : "none"; };
    ObjectSelected = [=, this](const ObjectPtr &o) { Log("ObjectSelected " + name(o)); };
    ObjectMoved = [=, this](const ObjectPtr &o) { Log("ObjectMoved " + name(o)); };
    ObjectCreated = [=, this](const ObjectPtr &o) { Log("ObjectCreated " + name(o)); };
    ObjectResized = [=, this](const ObjectPtr &o) { Log("ObjectResized " + name(o)); };
    ObjectRemoved = [=, this](const ObjectPtr &o) { Log("ObjectRemoved " + name(o)); };
    ObjectUndoRemove = [=, this](const ObjectPtr &o) { Log("ObjectUndoRemove " + name(o)); };
    DeSelectedAll = [this] { Log("DeSelectedAll"); };
    NoObjectHasFocus = [this] { Log("NoObjectHasFocus"); };
    auto at = [](int64_t x, int64_t y) { return std::to_string(x) + "," + std::to_string(y); };
    MouseDown = [=, this](const ObjectPtr &o, int64_t x, int64_t y) {
      Log("MouseDown " + name(o) + " " + at(x, y));
    };
    MouseDrag = [=, this](const ObjectPtr &o, int64_t x, int64_t y) {
      Log("MouseDrag " + name(o) + " " + at(x, y));
    };
    MouseUp = [=, this](const ObjectPtr &o, int64_t x, int64_t y) {
      Log("MouseUp " + name(o) + " " + at(x, y));
    };
    MouseMove = [=, this](int64_t x, int64_t y) { Log("MouseMove " + at(x, y)); };
    ObjectMouseEnter = [=, this](const ObjectPtr &o) { Log("ObjectMouseEnter " + name(o)); };
    ObjectMouseExit = [=, this](const ObjectPtr &o) { Log("ObjectMouseExit " + name(o)); };
    ObjectResizing = [=, this](const ObjectPtr &o, int64_t l, int64_t t, int64_t w, int64_t h) {
      Log("ObjectResizing " + name(o) + " " + std::to_string(l) + " " + std::to_string(t) + " " +
          std::to_string(w) + " " + std::to_string(h));
    };
  }
  void Log(const std::string &line) { events.push_back(line); }
  // Swapping leaves events empty, so a second call right away returns nothing.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
  std::vector<std::string> events;
  int repaints = 0;

protected:
  // The request is counted and then passed on, so the canvas still repaints as usual.
  void RequestRepaint() override {
    ++repaints;
    QRVAdvancedCanvas::RequestRepaint();
  }
};

using Events = std::vector<std::string>;

// The toolkit is started once; each test gets a fresh canvas of 300 x 200.
class CanvasTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    canvas = std::make_shared<RecordingCanvas>();
    canvas->SetBounds(0, 0, 300, 200);
  }
  // A named object of w x h in one colour, added (and so selected) at left, top.
  std::shared_ptr<CanvasObject> Add(const std::string &name, int64_t left, int64_t top, int w,
                                    int h, platform::Color c = platform::Color(0, 0, 0)) {
    // AddObject selects what it adds, so the new object is fetched through the selection. Its name
    // is set afterwards, and Take then drops the events of adding, which were logged without the
    // name.
    canvas->AddObject(left, top, platform::testing::SolidPicture(w, h, c), "", "", 0, c);
    auto o = canvas->SelectedObject();
    o->Name = name;
    canvas->Take();
    return o;
  }
  std::shared_ptr<platform::Picture> Paint() { return canvas->PaintToPicture(); }
  std::shared_ptr<RecordingCanvas> canvas;
};
