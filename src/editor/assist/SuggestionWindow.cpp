#include "editor/assist/SuggestionWindow.h"

#include <algorithm>

#include "editor/assist/AutocompleteOptions.h"
#include "editor/text/MessageCenter.h"
#include "platform/gui/ListBox.h"
#include "platform/sys/Timer.h"

SuggestionWindow::SuggestionWindow() {
  CreateControls();
}

SuggestionWindow::~SuggestionWindow() {
  if (mTimer1)
    mTimer1->Action = nullptr;
}

void SuggestionWindow::CreateControls() {
  SetTitle("");
  SetType(Types::Floating);
  SetHasCloseButton(false);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetResizeable(false);
  SetMinimumWidth(64);
  SetMinimumHeight(64);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
  SetBackgroundColor(platform::Color(255, 255, 255));
  SetHasBackgroundColor(false);
  SetBounds(0, 0, 120, 300);

  mOptionList = std::make_shared<platform::ListBox>();
  mOptionList->SetName("optionList");
  mOptionList->SetBounds(0, 0, 120, 300);
  mOptionList->SetLockLeft(true);
  mOptionList->SetLockTop(true);
  mOptionList->SetLockRight(true);
  mOptionList->SetLockBottom(true);
  mOptionList->SetColumnCount(1);
  mOptionList->SetHasHeader(false);
  mOptionList->SetHasVerticalScrollbar(true);
  mOptionList->SetHasHorizontalScrollbar(false);
  mOptionList->SetAllowAutoHideScrollbars(true);
  // The window's height is counted in these rows.
  mOptionList->SetDefaultRowHeight(kRowHeight);
  mOptionList->SetFontSize(11);
  AddControl(mOptionList);

  // The window owns the list and the timer, so their handlers may hold it plainly.
  auto *self = this;
  // A press on a row reaches the list's cell handler; the control's own press event is the
  // toolkit's list's to take.
  mOptionList->CellPressed = [self](int row, int column, int x, int y) {
    return self->optionList_CellPressed(row, column, x, y);
  };
  mOptionList->KeyDown = [self](const std::string &key) { return self->optionList_KeyDown(key); };
  mOptionList->LostFocus = [self] { self->optionList_FocusLost(); };
  // Clicking into another window takes the focus from the pop-up's list as well.
  Deactivated = [self] { self->optionList_FocusLost(); };

  mTimer1 = std::make_shared<platform::Timer>();
  mTimer1->SetRunMode(platform::Timer::RunModes::Off);
  mTimer1->SetPeriod(10);
  mTimer1->Action = [self] { self->Timer1_Action(); };
}

std::shared_ptr<SuggestionWindow> SuggestionWindow::Self() {
  return std::static_pointer_cast<SuggestionWindow>(shared_from_this());
}

void SuggestionWindow::send(int kind, const std::string *text, const bool *flag) {
  auto self = Self();
  auto message = std::make_shared<Message>(self, self);
  message->AddInfo(1, kind);
  if (text)
    message->AddInfo(2, *text);
  if (flag)
    message->AddInfo(2, *flag);
  MessageCenter::sendMessage(message);
}

std::shared_ptr<AutocompleteOptions> SuggestionWindow::requestOptions() {
  auto self = Self();
  auto message = std::make_shared<Message>(self, self);
  message->AddInfo(1, int(SuggestionOptionsRequestMessage));
  MessageCenter::sendMessage(message);
  return message->Info(3).AsObject<AutocompleteOptions>();
}

void SuggestionWindow::show(int x, int y, int lineHeight) {
  auto options = requestOptions();
  if (!options)
    return;
  loadSuggestions(options->Options);
  const int screenHeight = platform::DesktopWindow::ScreenBounds(0).Height;
  if (y + Height() > screenHeight) {
    // Over the line is no place for it: above the line, or, where even that leaves too little
    // room, on whichever side has more.
    const int above = y - lineHeight - Height();
    y = above >= 0 || y - lineHeight > screenHeight - y ? std::max(above, 0)
                                                        : screenHeight - Height();
  }
  SetLeft(x);
  SetTop(y);
  Show();
  BringToFront();
  mOptionList->SetFocus();
}

void SuggestionWindow::loadSuggestions(const std::vector<std::string> &options) {
  mOptionList->RemoveAllRows();
  for (const auto &option : options)
    mOptionList->AddRow(option);
  if (mOptionList->RowCount() > 0)
    mOptionList->SetSelectedRowIndex(0);
  double half = platform::DesktopWindow::ScreenBounds(0).Height / 2.0;
  const int wanted = mOptionList->RowCount() * kRowHeight + 4;
  SetHeight(int(std::min(double(wanted), half)));
  // Measured in the font the rows are drawn with, so that the longest option shows whole; a
  // list that scrolls gives its scroll bar room as well.
  const bool scrolls = wanted > Height();
  for (const auto &option : options) {
    const int w = mOptionList->WidthToShowText(option, scrolls);
    if (Width() < w)
      SetWidth(w);
  }
}

bool SuggestionWindow::optionList_KeyDown(const std::string &key) {
  unsigned char code = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  switch (code) {
  case 8:
  case 27:
  case 127:
    cancel(true);
    return true;
  case 9:
  case 13:
  case 3:
  case 32:
    submit("");
    return true;
  case 28:
  case 29:
  case 30:
  case 31:
    return false;
  default:
    break;
  }
  send(SuggestionKeyMessage, &key, nullptr);
  auto options = requestOptions();
  if (!options) {
    cancel(true);
    return true;
  }
  loadSuggestions(options->Options);
  if (mOptionList->RowCount() == 0)
    cancel(true);
  return true;
}

bool SuggestionWindow::optionList_CellPressed(int row, int column, int, int) {
  submit(mOptionList->CellTextAt(row, column));
  return false;
}

void SuggestionWindow::optionList_FocusLost() {
  cancel(false);
}

void SuggestionWindow::cancel(bool giveFocusBack) {
  if (optionSubmitted)
    return;
  optionSubmitted = true;
  send(SuggestionCancelledMessage, nullptr, &giveFocusBack);
  StartTimer();
}

void SuggestionWindow::submit(const std::string &option) {
  if (optionSubmitted)
    return;
  optionSubmitted = true;
  std::string text = option;
  if (text.empty()) {
    int row = mOptionList->SelectedRowIndex();
    if (row >= 0)
      text = mOptionList->CellTextAt(row, 0);
  }
  send(SuggestionChosenMessage, &text, nullptr);
  StartTimer();
}

void SuggestionWindow::StartTimer() {
  mTimer1->SetRunMode(platform::Timer::RunModes::Single);
}

void SuggestionWindow::Timer1_Action() {
  // Held for the close: closing drops the window from the framework's list.
  auto keep = Self();
  Close();
}
