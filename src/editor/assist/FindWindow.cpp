/*
 * Runs the find and replace window and the searches behind it. Terms, options and window position
 * live in static members, so they outlast any one window: the controls' handlers write them, and
 * opening a new window loads them back. The search and replace functions are static too and act on
 * the currently focused editor, with or without a window. A window becomes the current one in its
 * opening event and gives that up when closing.
 */
#include "editor/assist/FindWindow.h"

#include "editor/control/CodeEditField.h"
#include "platform/core/Clock.h"
#include "platform/core/ScopeGuard.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextLayout.h"

std::shared_ptr<FindWindow> FindWindow::CurrentFindWindow;
bool FindWindow::lastIgnoreCaseValue = true;
// -1 stands for no position recorded yet; the opening event then leaves the window where it is.
int64_t FindWindow::lastLeft = -1;
std::string FindWindow::lastReplaceTerm;
std::string FindWindow::lastSearchTerm;
int64_t FindWindow::lastTop = -1;
bool FindWindow::lastWrapAroundValue = true;
FindWindow::History FindWindow::sFindTerms, FindWindow::sReplaceTerms;

// The set rejects duplicates while the list keeps the order of first use. The result tells the
// caller whether a new row is due in the combo box.
bool FindWindow::History::add(const std::string &term) {
  if (!terms.insert(term).second)
    return false;
  order.push_back(term);
  return true;
}

// Closing comes first because it records the window's position, which would otherwise overwrite
// the values reset below.
void FindWindow::ResetForTesting() {
  if (CurrentFindWindow)
    CurrentFindWindow->Close();
  CurrentFindWindow.reset();
  lastIgnoreCaseValue = lastWrapAroundValue = true;
  lastLeft = lastTop = -1;
  lastReplaceTerm.clear();
  lastSearchTerm.clear();
  sFindTerms = {};
  sReplaceTerms = {};
}

FindWindow::FindWindow() {
  CreateControls();
}

FindWindow::~FindWindow() = default;

// The new window is not registered here but in Event_Opening. It must be owned by a shared pointer
// by then, as that event calls shared_from_this.
std::shared_ptr<FindWindow> FindWindow::Instance() {
  if (CurrentFindWindow)
    return CurrentFindWindow;
  auto window = std::make_shared<FindWindow>();
  window->Show();
  return window;
}

namespace {
template <class T>
std::shared_ptr<T> Place(platform::DesktopWindow &window, const char *name, int left, int top,
                         int width, int height) {
  auto control = std::make_shared<T>();
  control->SetName(name);
  control->SetBounds(left, top, width, height);
  window.AddControl(control);
  return control;
}
} // namespace

void FindWindow::CreateControls() {
  SetType(Types::Document);
  SetTitle("Find");
  SetBounds(Left(), Top(), 527, 154);
  SetResizeable(false);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetHasBackgroundColor(false);

  using namespace platform;
  StaticText1 = Place<Label>(*this, "StaticText1", 18, 14, 100, 20);
  StaticText1->SetText("Find:");
  StaticText1->SetTextColor(Color(0, 0, 0));
  StaticText2 = Place<Label>(*this, "StaticText2", 18, 46, 100, 20);
  StaticText2->SetText("Replace With:");
  StaticText2->SetTextColor(Color(0, 0, 0));
  txtToFind = Place<ComboBox>(*this, "txtToFind", 123, 15, 384, 20);
  txtToReplace = Place<ComboBox>(*this, "txtToReplace", 123, 47, 384, 20);
  ignoreCase = Place<CheckBox>(*this, "ignoreCase", 123, 79, 100, 20);
  ignoreCase->SetCaption("Ignore Case");
  wrapAround = Place<CheckBox>(*this, "wrapAround", 235, 79, 110, 20);
  wrapAround->SetCaption("Wrap Around");
  btnReplaceAll = Place<PushButton>(*this, "btnReplaceAll", 100, 114, 93, 20);
  btnReplaceAll->SetCaption("Replace All");
  btnReplace = Place<PushButton>(*this, "btnReplace", 205, 114, 80, 20);
  btnReplace->SetCaption("Replace");
  btnReplaceAndFind = Place<PushButton>(*this, "btnReplaceAndFind", 297, 114, 118, 20);
  btnReplaceAndFind->SetCaption("Replace && Find");
  btnNext = Place<PushButton>(*this, "btnNext", 427, 114, 80, 20);
  btnNext->SetCaption("Next");
  btnNext->SetDefault(true);
  results = Place<Label>(*this, "results", 357, 79, 150, 20);
  results->SetTextColor(Color(0x88, 0x88, 0x88));
  // Tab order follows the place in this list, from 0 for StaticText1 to 10 for results.
  int order = 0;
  for (const std::shared_ptr<DesktopUIControl> &c : std::vector<std::shared_ptr<DesktopUIControl>>{
           StaticText1, StaticText2, txtToFind, txtToReplace, ignoreCase, wrapAround, btnReplaceAll,
           btnReplace, btnReplaceAndFind, btnNext, results})
    c->SetTabIndex(order++);

  // The window owns its controls, so their handlers may hold it plainly.
  FindWindow *self = this;
  // Stored on each change, so the static search functions can use the term without reading the
  // control and still have it once the window is gone.
  txtToFind->TextChanged = [self] { lastSearchTerm = self->txtToFind->Text(); };
  txtToFind->KeyDown = [self](const std::string &key) { return self->HandleKey(key); };
  txtToFind->Opening = [self] { self->txtToFind->SetHeight(26); };
  txtToReplace->TextChanged = [self] { lastReplaceTerm = self->txtToReplace->Text(); };
  txtToReplace->KeyDown = [self](const std::string &key) { return self->HandleKey(key); };
  txtToReplace->Opening = [self] { self->txtToReplace->SetHeight(26); };
  ignoreCase->ValueChanged = [self] { lastIgnoreCaseValue = self->ignoreCase->Value(); };
  wrapAround->ValueChanged = [self] { lastWrapAroundValue = self->wrapAround->Value(); };
  btnReplaceAll->Pressed = [] { replaceAll(); };
  btnReplace->Pressed = [] { replace(); };
  btnReplaceAndFind->Pressed = [] { replaceAndFind(); };
  btnNext->Pressed = [] { findNext(); };
  KeyDown = [self](const std::string &key) { return self->HandleKey(key); };
  Opening = [self] { self->Event_Opening(); };
  Closing = [self] {
    self->Event_Closing();
    return false;
  };
}

// Goes through the Next button, so a key press takes the same path as a click. Other keys are
// reported as not handled.
bool FindWindow::HandleKey(const std::string &key) {
  if (key != "\x03" && key != "\r")
    return false;
  btnNext->Press();
  return true;
}

void FindWindow::Event_Opening() {
  CurrentFindWindow = std::static_pointer_cast<FindWindow>(shared_from_this());
  txtToFind->SetText(lastSearchTerm);
  txtToReplace->SetText(lastReplaceTerm);
  wrapAround->SetValue(lastWrapAroundValue);
  ignoreCase->SetValue(lastIgnoreCaseValue);
  if (lastLeft >= 0)
    SetLeft(int(lastLeft));
  if (lastTop >= 0)
    SetTop(int(lastTop));
  // The combo boxes are new with each window, so the whole history is added again.
  for (const auto &term : sFindTerms.order)
    txtToFind->AddRow(term);
  for (const auto &term : sReplaceTerms.order)
    txtToReplace->AddRow(term);
}

void FindWindow::Event_Closing() {
  lastLeft = Left();
  lastTop = Top();
  // Released after the close: the framework's list holds the window until then.
  if (CurrentFindWindow.get() == this)
    CurrentFindWindow.reset();
}

// The term enters the history even without a window; a window opened later picks it up in
// Event_Opening. A repeated term adds no second row.
void FindWindow::addFindTerm() {
  if (sFindTerms.add(lastSearchTerm) && CurrentFindWindow)
    CurrentFindWindow->txtToFind->AddRow(lastSearchTerm);
}

void FindWindow::addReplaceTerm() {
  if (sReplaceTerms.add(lastReplaceTerm) && CurrentFindWindow)
    CurrentFindWindow->txtToReplace->AddRow(lastReplaceTerm);
}

// Takes the options from the window if there is one, otherwise the remembered ones. The start of
// -1 makes Find continue behind the current selection, so repeated calls step from match to match.
bool FindWindow::findNext() {
  if (auto w = CurrentFindWindow) {
    w->results->SetText("");
    lastIgnoreCaseValue = w->ignoreCase->Value();
    lastWrapAroundValue = w->wrapAround->Value();
    if (w->txtToFind->Text().empty()) {
      platform::Beep();
      return false;
    }
  }
  return findNext(lastIgnoreCaseValue, lastWrapAroundValue, true, -1);
}

// Common to single searches and replaceAll. Without a focused editor it returns false silently; a
// failed search also beeps and leaves a message in an open window.
bool FindWindow::findNext(bool ignore, bool wrap, bool redraw, int64_t startOffset) {
  CodeEditField *editor = CodeEditField::CurrentFocusedField();
  if (!editor)
    return false;
  addFindTerm();
  if (editor->Find(lastSearchTerm, ignore, wrap, redraw, startOffset) >= 0)
    return true;
  platform::Beep();
  if (CurrentFindWindow)
    CurrentFindWindow->results->SetText("Not Found");
  return false;
}

// Writes the replace term over the current selection, which a preceding findNext has set to its
// match. It does not search by itself.
void FindWindow::replace() {
  if (auto w = CurrentFindWindow) {
    w->results->SetText("");
    lastIgnoreCaseValue = w->ignoreCase->Value();
    lastWrapAroundValue = w->wrapAround->Value();
  }
  CodeEditField *editor = CodeEditField::CurrentFocusedField();
  if (!editor)
    return;
  addReplaceTerm();
  editor->SetSelText(lastReplaceTerm);
  editor->Redraw(false);
}

// Replacing has to come first, since finding moves the selection on to the next match.
void FindWindow::replaceAndFind() {
  replace();
  findNext();
}

void FindWindow::replaceAll() {
  CodeEditField *editor = CodeEditField::CurrentFocusedField();
  if (!editor)
    return;
  // Taken once, so all replacements of this run carry the same event number.
  int64_t eventID = platform::Ticks();
  addFindTerm();
  addReplaceTerm();
  // A read-only editor refuses every replacement, and the search would find the same match
  // again and again.
  if (editor->ReadOnly()) {
    platform::Beep();
    return;
  }
  editor->SetIgnoreRepaint(true);
  editor->SetBulkEditing(true);
  int64_t count = 0;
  {
    // Ends bulk editing and turns repainting back on when the block is left, also by an exception,
    // and thus before the final Redraw.
    auto resume = platform::ScopeGuard([editor] {
      editor->SetBulkEditing(false);
      editor->SetIgnoreRepaint(false);
    });
    int64_t start = 0;
    // Wrapping is off so the loop ends at the end of the text. With wrapping, replacing "a" by
    // "aa" would keep finding matches in its own output.
    while (findNext(lastIgnoreCaseValue, false, false, start)) {
      editor->private_replace(editor->SelStart(), editor->SelLength(), lastReplaceTerm, true,
                              eventID, false, false);
      // The caret has to stand behind the inserted text here. For "aba" with "a" replaced by "aa",
      // the searches start at 0, 2 and 5; the last finds nothing and the count is 2.
      start = editor->CaretPos();
      ++count;
    }
  }
  editor->Redraw(false);
  // The loop ends with a failed search, which has just written "Not Found". The count replaces
  // that message, and it stays only if nothing was replaced.
  if (CurrentFindWindow && count >= 1)
    CurrentFindWindow->results->SetText(std::to_string(count) + " Replaced");
}
