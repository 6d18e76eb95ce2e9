#pragma once
// A code editor with its own scroll bars: the editor txtCode, a vertical bar along its right
// edge and a horizontal one along its bottom. On opening it hands both bars to the editor, which
// keeps them in step from then on, and gives the editor the markup definition "XML extended".
// While the editor runs, the container makes Tab insert a tab character and keeps the focus and
// the caret in the editor afterwards, and frames the caret's line with two light grey lines.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/gui/DesktopContainer.h"

namespace platform {
class Graphics;
class ScrollBar;
} // namespace platform
struct AutocompleteOptions;
class CodeEditField;
class PrefixTrie;

class ctlEditor : public platform::DesktopContainer {
public:
  ctlEditor();
  std::string ClassName() const override { return "ctlEditor"; }

  // The completion words, built from MyautoCompleteWords when the container opens.
  std::shared_ptr<PrefixTrie> MyAutoComplete;
  // The completion words as one text separated by ","; read once, when the container opens.
  std::string MyautoCompleteWords;
  // True from a Tab press that inserted a tab until the Tab key's release.
  bool TabPressed = false;
  // The caret offset right after the tab inserted last.
  int64_t CurrentCursorPosition = 0;

  std::shared_ptr<platform::ScrollBar> sbVert() const { return mSbVert; }
  std::shared_ptr<platform::ScrollBar> sbHoriz() const { return mSbHoriz; }
  std::shared_ptr<CodeEditField> txtCode() const { return mTxtCode; }

  // The words of a completion list: each piece trimmed, blank pieces and repeats left out, in
  // the order of their first appearance.
  static std::vector<std::string> CompletionWords(const std::string &list);
  // The words taken from MyautoCompleteWords when the container opened.
  const std::vector<std::string> &CompletionWordList() const { return mCompletionWords; }

  // Whether a key opens the editor's suggestion list: only Tab, with options, and without Alt.
  virtual bool txtCode_ShouldTriggerAutocomplete(const std::string &key, bool hasOptions);
  // The words of the tree that begin with prefix, and their longest common prefix; an empty
  // list when none does.
  virtual std::shared_ptr<AutocompleteOptions>
  txtCode_AutocompleteOptionsForPrefix(const std::string &prefix);

  static constexpr platform::Color CaretLineFrame{0xCC, 0xCC, 0xCC};

protected:
  void AddedToWindow(platform::DesktopWindow &window) override;
  virtual void Event_Opening();
  virtual void sbVert_ValueChanged();
  virtual void sbHoriz_ValueChanged();
  virtual bool txtCode_KeyDown(const std::string &key);
  virtual void txtCode_KeyUp(const std::string &key);
  virtual void txtCode_PaintBelowLine(int64_t line, platform::Graphics &g, int x, int y, int w,
                                      int h);

private:
  void Layout();
  void CreateControls();

  std::shared_ptr<platform::ScrollBar> mSbVert, mSbHoriz;
  std::shared_ptr<CodeEditField> mTxtCode;
  std::vector<std::string> mCompletionWords;
};
