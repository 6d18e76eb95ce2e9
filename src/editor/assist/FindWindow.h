#pragma once
// The "Find" window: finds and replaces plain text in the code editor that last had the
// keyboard focus, asking for that editor afresh at every command. At most one is open; what the
// user last entered (texts, boxes, position, the two histories) outlives it in class-level
// members, in memory only, and comes back at the next opening.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gui/DesktopWindow.h"

namespace platform {
class CheckBox;
class ComboBox;
class Label;
class PushButton;
} // namespace platform

class FindWindow : public platform::DesktopWindow {
public:
  FindWindow();
  ~FindWindow() override;

  // The open find window, or a new one, opened and shown (the menu's "Find / Replace").
  static std::shared_ptr<FindWindow> Instance();

  // The commands (the buttons' and keys' handlers call them).
  static void addFindTerm();
  static void addReplaceTerm();
  static bool findNext();
  static bool findNext(bool ignoreCase, bool wrapAround, bool redraw, int64_t startOffset);
  static void replace();
  static void replaceAll();
  static void replaceAndFind();

  // Class-level state.
  static std::shared_ptr<FindWindow> CurrentFindWindow;
  static bool lastIgnoreCaseValue;
  static int64_t lastLeft;
  static std::string lastReplaceTerm;
  static std::string lastSearchTerm;
  static int64_t lastTop;
  static bool lastWrapAroundValue;
  // The histories in the order the terms were first used.
  static const std::vector<std::string> &findTerms() { return sFindTerms.order; }
  static const std::vector<std::string> &replaceTerms() { return sReplaceTerms.order; }
  // Back to the state of a fresh run (tests).
  static void ResetForTesting();

  std::shared_ptr<platform::Label> StaticText1, StaticText2, results;
  std::shared_ptr<platform::ComboBox> txtToFind, txtToReplace;
  std::shared_ptr<platform::CheckBox> ignoreCase, wrapAround;
  std::shared_ptr<platform::PushButton> btnReplaceAll, btnReplace, btnReplaceAndFind, btnNext;

private:
  struct History {
    std::vector<std::string> order;
    std::set<std::string> terms;
    // False when the term was there already.
    bool add(const std::string &term);
  };
  static History sFindTerms, sReplaceTerms;

  void CreateControls();
  void Event_Opening();
  void Event_Closing();
  bool HandleKey(const std::string &key);
};
