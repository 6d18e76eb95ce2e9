#pragma once
// A row of joined segments, each with a caption or an icon, of which one, several or none stay
// selected depending on the selection style. Pressing a segment raises Pressed with its index.
#include <memory>
#include <vector>

#include "platform/gui/DesktopUIControl.h"

namespace platform {

class Picture;
class SegmentedButton;

class Segment {
public:
  explicit Segment(std::string caption = {});
  Segment(const Segment &) = delete;
  Segment &operator=(const Segment &) = delete;

  const std::string &Caption() const { return caption_; }
  void SetCaption(std::string caption);
  std::shared_ptr<Picture> Icon() const { return icon_; }
  void SetIcon(std::shared_ptr<Picture> icon);
  bool Selected() const { return selected_; }
  void SetSelected(bool selected);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Width in points; 0: as wide as its content.
  int Width() const { return width_; }
  void SetWidth(int width);

private:
  friend class SegmentedButton;
  void Changed();
  std::string caption_;
  std::shared_ptr<Picture> icon_;
  bool selected_ = false, enabled_ = true;
  int width_ = 0;
  SegmentedButton *owner_ = nullptr; // set while the segment belongs to a button
};

class SegmentedButton : public DesktopUIControl {
public:
  enum class SelectionStyles { SelectOne = 0, SelectMany = 1, SelectNone = 2 };

  SegmentedButton();
  ~SegmentedButton() override;
  std::string ClassName() const override { return "SegmentedButton"; }

  int SegmentCount() const { return static_cast<int>(segments_.size()); }
  // nullptr for an index out of range.
  std::shared_ptr<Segment> SegmentAt(int index) const;
  // A segment belongs to one button at a time (InvalidArgumentException otherwise).
  void AddSegment(const std::shared_ptr<Segment> &segment);
  void AddSegmentAt(int index, const std::shared_ptr<Segment> &segment); // OutOfBoundsException
  void RemoveSegmentAt(int index);                                       // OutOfBoundsException
  void RemoveAllSegments();

  SelectionStyles SelectionStyle() const { return selectionStyle_; }
  void SetSelectionStyle(SelectionStyles style);
  // The platform look code; kept for the property lists that set it.
  int MacControlStyle() const { return macControlStyle_; }
  void SetMacControlStyle(int style) { macControlStyle_ = style; }

  // The first selected segment's index, or -1.
  int SelectedSegmentIndex() const;
  // Selects that segment (alone, in the one-at-a-time style); -1 clears the selection.
  void SetSelectedSegmentIndex(int index);
  std::shared_ptr<Segment> SelectedSegment() const;

  // Gives the segments equal widths that together fill the control's width.
  void ResizeSegmentsToFit();

  // Presses segment index as a click does (nothing when it or the button is disabled).
  void PressSegment(int index);

  std::function<void(int segmentIndex)> Pressed;

  // Internal.
  void SegmentChanged(Segment &segment);
  void HandleToggled(GtkWidget *button);

private:
  void Rebuild();
  void SyncButton(size_t index);
  void Select(int index);
  std::vector<std::shared_ptr<Segment>> segments_;
  std::vector<GtkWidget *> buttons_;
  SelectionStyles selectionStyle_ = SelectionStyles::SelectOne;
  int macControlStyle_ = 0;
  bool syncing_ = false;
};

} // namespace platform
