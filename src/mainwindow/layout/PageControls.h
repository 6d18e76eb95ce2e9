#pragma once
// The plain controls of the settings, native build and maintenance pages: labels and fields in
// the kinds' colours, push buttons and check boxes with their captions.
#include "mainwindow/layout/LayoutSupport.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextField.h"

namespace mainwindow_layout {

using Parent = std::shared_ptr<platform::DesktopUIControl>;

inline std::shared_ptr<platform::Label> TextLabel(winMain &w, const char *name,
                                                  const Parent &parent, int page, int left, int top,
                                                  int width, int height, const char *anchors,
                                                  int tab, const char *text,
                                                  const char *tooltip = "") {
  auto l = Make<platform::Label>(w, name, parent, page, left, top, width, height, anchors, tab);
  l->SetTextColor(Hex(0x000000));
  l->SetText(text);
  l->SetTooltip(tooltip);
  return l;
}

// A page title: bold, 18 points, centred, grey unless another colour is given.
inline std::shared_ptr<platform::Label> TitleLabel(winMain &w, const char *name, int page, int left,
                                                   int top, int width, int height, int tab,
                                                   const char *text, unsigned colour = 0x808080) {
  auto l = Make<platform::Label>(w, name, w.TabPanel2, page, left, top, width, height, "LT", tab);
  l->SetTextColor(Hex(colour));
  l->SetText(text);
  l->SetBold(true);
  l->SetFontSize(18);
  return l;
}

inline std::shared_ptr<platform::TextField> Field(winMain &w, const char *name,
                                                  const Parent &parent, int page, int left, int top,
                                                  int width, int height, const char *anchors,
                                                  int tab, const char *text = "") {
  auto f = Make<platform::TextField>(w, name, parent, page, left, top, width, height, anchors, tab);
  f->SetBackgroundColor(Hex(0xFFFFFF));
  f->SetTextColor(Hex(0x000000));
  f->SetText(text);
  return f;
}

inline std::shared_ptr<platform::PushButton>
Button(winMain &w, const char *name, const Parent &parent, int page, int left, int top, int width,
       int height, const char *anchors, int tab, const char *caption) {
  auto b =
      Make<platform::PushButton>(w, name, parent, page, left, top, width, height, anchors, tab);
  b->SetCaption(caption);
  return b;
}

inline std::shared_ptr<platform::CheckBox>
Option(winMain &w, const char *name, const Parent &parent, int page, int left, int top, int width,
       int height, int tab, const char *caption, bool ticked, const char *tooltip = "") {
  auto c = Make<platform::CheckBox>(w, name, parent, page, left, top, width, height, "LT", tab);
  c->SetCaption(caption);
  c->SetValue(ticked);
  c->SetTooltip(tooltip);
  return c;
}

// One segment selected at a time in the platform's look, the segments made in order with their
// captions and width (the first selected), then fitted to the button.
inline void AddCaptionSegments(platform::SegmentedButton &button,
                               std::initializer_list<const char *> captions, int width) {
  button.SetSelectionStyle(platform::SegmentedButton::SelectionStyles::SelectOne);
  button.SetMacControlStyle(0);
  for (const char *caption : captions) {
    auto s = std::make_shared<platform::Segment>(caption);
    s->SetSelected(button.SegmentCount() == 0);
    s->SetWidth(width);
    button.AddSegment(s);
  }
  button.ResizeSegmentsToFit();
}

} // namespace mainwindow_layout
