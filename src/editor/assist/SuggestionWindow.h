#pragma once
// The pop-up list of an editor's completions at the caret. It knows the editor only through the
// message bus: it asks for the options (kind 2, the editor adds them as info 3), hands on the
// keys it does not handle (kind 3), and reports its end exactly once, a cancellation (kind 1) or
// a choice (kind 4), then closes itself on a short timer.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/DesktopWindow.h"

namespace platform {
class ListBox;
class Timer;
} // namespace platform

struct AutocompleteOptions;

class SuggestionWindow : public platform::DesktopWindow {
public:
  enum MessageKinds {
    SuggestionCancelledMessage = 1,
    SuggestionOptionsRequestMessage = 2,
    SuggestionKeyMessage = 3,
    SuggestionChosenMessage = 4,
  };
  static constexpr int kRowHeight = 16;

  SuggestionWindow();
  ~SuggestionWindow() override;

  // Shows the options with the top-left corner at x, y (screen pixels): below the caret's line,
  // whose bottom y is. When the list does not fit below it on the screen, it goes above the line
  // (lineHeight pixels high) instead. With no options nothing shows.
  void show(int x, int y, int lineHeight = 0);

  std::shared_ptr<platform::ListBox> optionList() const { return mOptionList; }
  std::shared_ptr<platform::Timer> Timer1() const { return mTimer1; }
  bool OptionSubmitted() const { return optionSubmitted; }

  bool optionList_CellPressed(int row, int column, int x, int y);
  bool optionList_KeyDown(const std::string &key);
  void optionList_FocusLost();
  void Timer1_Action();

private:
  void CreateControls();
  std::shared_ptr<SuggestionWindow> Self();
  void send(int kind, const std::string *text, const bool *flag);
  // The editor's options now (kind 2); nullptr when none came back.
  std::shared_ptr<AutocompleteOptions> requestOptions();
  void loadSuggestions(const std::vector<std::string> &options);
  void cancel(bool giveFocusBack);
  void submit(const std::string &option);
  void StartTimer();

  std::shared_ptr<platform::ListBox> mOptionList;
  std::shared_ptr<platform::Timer> mTimer1;
  bool optionSubmitted = false;
};
