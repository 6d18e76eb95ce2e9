#pragma once
#include <algorithm>

#include "platform/core/Color.h"
#include "platform/gui/AppearanceWatch.h"
#include "platform/gui/DesktopUIControl.h"

namespace platform {

class TextArea : public DesktopUIControl {
public:
  TextArea();
  ~TextArea() override;
  std::string ClassName() const override { return "TextArea"; }

  std::string Text() const;
  void SetText(const std::string &text);
  void AddText(const std::string &text); // appends at the end
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  bool Multiline() const { return multiline_; } // false: one line, no wrapping
  void SetMultiline(bool v);
  // Selection in characters.
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int start);
  void SetSelLength(int length);
  std::string SelectedText() const;
  void SelectAll();
  const std::string &FontName() const { return fontName_; }
  void SetFontName(std::string name);
  double FontSize() const { return fontSize_; }
  void SetFontSize(double size);
  // The most characters typing or pasting may leave in the area (0: no limit). Text set from
  // code is not cut.
  int MaximumCharactersAllowed() const { return maxChars_; }
  void SetMaximumCharactersAllowed(int n) { maxChars_ = std::max(0, n); }
  // Internal: inserting from code, past the limit.
  bool InsertingFromCode() const { return fromCode_; }

  // Tab types a tab (true) or moves the focus on (false).
  bool AllowTabs() const { return allowTabs_; }
  void SetAllowTabs(bool v);
  // The selection shows only while the area has the keyboard focus.
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool v);
  bool HasBorder() const { return hasBorder_; }
  void SetHasBorder(bool v);
  // The bars appear when the text does not fit; without one the text never scrolls that way
  // by a bar (a multi-line area wraps, so the horizontal one shows only for one-line areas).
  bool HasVerticalScrollbar() const { return hasVScroll_; }
  void SetHasVerticalScrollbar(bool v);
  bool HasHorizontalScrollbar() const { return hasHScroll_; }
  void SetHasHorizontalScrollbar(bool v);
  // The theme's colours until set.
  const Color &TextColor() const { return textColor_; }
  void SetTextColor(const Color &c);
  const Color &BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color &c);
  // Kept for the window's definition only: the area holds plain text (no styled runs are shown
  // or kept).
  bool AllowStyledText() const { return allowStyledText_; }
  void SetAllowStyledText(bool v) { allowStyledText_ = v; }
  // Words the dictionary of the desktop's language does not know are underlined as the user
  // types, and the area's contextual menu offers corrections and the languages (gspell). A
  // read-only area is not checked while it stays read-only, whatever this says.
  bool AllowSpellChecking() const { return allowSpellChecking_; }
  void SetAllowSpellChecking(bool v);
  // Whether the checker underlines unknown words in the area now, as the checker has it.
  bool ChecksSpellingNow() const;

  // Keeps the end of the text in view as text comes, until the view is scrolled away from the
  // end (wheel, bar, keys); scrolled back to the end, it follows again. ScrollToEnd follows too.
  bool FollowsEnd() const { return followsEnd_; }
  void SetFollowsEnd(bool v);
  // Whether the view shows the end of its text now.
  bool ScrolledToEnd() const;
  // The text of the lines in view now.
  std::string VisibleText() const;
  // Internal: the view's vertical range or place changed.
  void VerticalRangeChanged();
  void VerticalValueChanged();

  // Internal: the focus came or went.
  void FocusChanged(bool in);
  // Scrolls so the end of the text shows.
  void ScrollToEnd();

  std::function<void()> TextChanged;

  // Characters held, counted without copying the text out.
  int CharacterCount() const;
  // Drops the first count characters in place (selection and scroll of the rest stay).
  void RemoveLeadingCharacters(int count);

private:
  void UpdateFont();
  void UpdateScrollbars();
  void UpdateSpellChecking();
  // Between the text's character offsets and the shown ones, which count the breaks shown in
  // over-long lines.
  int ShownOffset(int offset) const;
  int TextOffset(int shown) const;
  GtkWidget *view_;
  bool readOnly_ = false, multiline_ = true;
  bool allowTabs_ = true, hideSelection_ = false, hasBorder_ = true;
  bool hasVScroll_ = true, hasHScroll_ = true;
  bool hasTextColor_ = false, hasBackgroundColor_ = false;
  bool allowStyledText_ = false, allowSpellChecking_ = false, spellAttached_ = false;
  int maxChars_ = 0;
  bool fromCode_ = false;
  bool parted_ = false; // over-long lines are shown parted
  Color textColor_{0, 0, 0}, backgroundColor_{255, 255, 255};
  std::string fontName_ = "System";
  double fontSize_ = 0;

public:
  // Scrolls so the end of the text shows: at once while the area is on screen, else once it
  // comes on screen. A text view that is not on screen lays its whole text out again for each
  // scroll, which a stream of output into a hidden area would pay for on every append.
  void ScrollToEndWhenShown();
  // Internal: the area came on screen.
  void CameOnScreen();

private:
  bool scrollWhenShown_ = false;
  unsigned long mapHandler_ = 0;
  bool followsEnd_ = false, following_ = false, settingValue_ = false;
  bool adjustmentHandlers_ = false;
  void *adjustment_ = nullptr; // the view's GtkAdjustment, held while connected
  // Set with the first fixed colour: the colours are derived again for a new appearance.
  std::unique_ptr<AppearanceWatch> appearance_;
};

} // namespace platform
