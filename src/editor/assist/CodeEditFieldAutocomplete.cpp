// The editor's side of autocomplete: asking the owner for the completions of the word at the
// caret, the inline suggestion at the end of a line, the pop-up and inserting a choice.
#include "editor/assist/AutocompleteOptions.h"
#include "editor/assist/SuggestionWindow.h"
#include "editor/control/CodeEditField.h"
#include "editor/text/EditFieldGlobals.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/core/Text.h"

namespace {

// A word character ("\w", as the editor's other scans test it) or a dot: a dotted name is one
// word.
bool IsWordCell(char32_t c) {
  return c == '.' || CodeEditField::IsAlpha(c);
}

// The text after the last dot.
std::string LastComponent(const std::string &text) {
  size_t dot = text.rfind('.');
  return dot == std::string::npos ? text : text.substr(dot + 1);
}

const std::string kEllipsis = "\xE2\x80\xA6";

} // namespace

std::shared_ptr<TextSegment> CodeEditField::CurrentWord() {
  auto buffer = TextStorage();
  int64_t length = buffer->Length(), start = std::clamp<int64_t>(mCaretPos, 0, length);
  int64_t end = start;
  while (start > 0 && IsWordCell(buffer->getCellAt(start - 1)))
    --start;
  while (end < length && IsWordCell(buffer->getCellAt(end)))
    ++end;
  return std::make_shared<TextSegment>(start, end - start);
}

void CodeEditField::getFieldXY(double &x, double &y) {
  // A window's position is its frame's where a window manager decorates it, and its controls
  // sit below its menu bar: where the control is shown says where it is.
  int shownX = 0, shownY = 0;
  if (ScreenPosition(shownX, shownY)) {
    x = shownX;
    y = shownY;
    return;
  }
  x = Left();
  y = Top();
  if (auto w = Window()) {
    x += w->Left();
    y += w->Top();
  }
}

bool CodeEditField::fetchAutocompleteOptions() {
  mCurrentAutocompleteOptions.reset();
  auto word = CurrentWord();
  if (word->Length() == 0 || mCaretPos == word->Offset())
    return false;
  std::string text = platform::Trim(TextStorage()->getText(word->Offset(), word->Length()));
  if (text.empty() || text == ".")
    return false;
  if (AutocompleteOptionsForPrefix)
    mCurrentAutocompleteOptions = AutocompleteOptionsForPrefix(text);
  if (!mCurrentAutocompleteOptions)
    return false;
  if (mCurrentAutocompleteOptions->Options.empty()) {
    mCurrentAutocompleteOptions.reset();
    return false;
  }
  mCurrentAutocompleteOptions->Prefix = text;
  mCurrentAutocompleteOptions->CurrentPathComponent = LastComponent(text);
  return true;
}

void CodeEditField::AutocompleteEOL() {
  fetchAutocompleteOptions();
  auto options = mCurrentAutocompleteOptions;
  if (!options)
    return;
  const std::string &component = options->CurrentPathComponent;
  if (options->Options.size() == 1) {
    OptionForTrailingSuggestion = options->Options[0];
    size_t shared =
        size_t(EditFieldGlobals::LongestCommonPrefixIndex(options->Options[0], component));
    trailingSuggestion = platform::MidChars(options->Options[0], shared);
  } else {
    const std::string &common = options->LongestCommonPrefix;
    OptionForTrailingSuggestion = common;
    int64_t rest =
        int64_t(platform::CodePointCount(common)) - int64_t(platform::CodePointCount(component));
    trailingSuggestion =
        platform::RightChars(common, size_t(std::max<int64_t>(rest, 0))) + kEllipsis;
  }
  double x = 0, y = 0;
  XYAtCharPos(mCaretPos, mCaretline, x, y);
  AutocompleteSuggestionInsertionX = x;
}

void CodeEditField::AutocompleteSelectionChanged() {
  // Only a caret has an inline suggestion; a selection keeps the last one, unpainted.
  if (!EnableAutocomplete || mSelLength != 0)
    return;
  trailingSuggestion.clear();
  if (auto line = lines()->getLine(mCaretline)) {
    if (mCaretPos == line->Offset() + line->Length() - line->delimiterLength())
      AutocompleteEOL();
  }
  InvalidateLine(mCaretline);
}

void CodeEditField::AutocompleteManual() {
  if (CurrentWord()->Length() == 0)
    return;
  if (!trailingSuggestion.empty() && trailingSuggestion != kEllipsis) {
    AutocompleteOptionSelected(OptionForTrailingSuggestion);
    return;
  }
  fetchAutocompleteOptions();
  if (!mCurrentAutocompleteOptions || mCurrentAutocompleteOptions->Options.empty())
    return;
  double cx = 0, cy = 0, fx = 0, fy = 0;
  XYAtCharPos(mCaretPos, mCaretline, cx, cy);
  getFieldXY(fx, fy);
  int x = int(cx + fx), y = int(cy + fy);
  int px = x, py = y;
  if (ShouldDisplaySuggestionWindowAtPos && ShouldDisplaySuggestionWindowAtPos(px, py)) {
    x = px;
    y = py;
  }
  auto popup = std::make_shared<SuggestionWindow>();
  currentSuggestionWindow = popup;
  MessageCenter::registerForMessage(Self(), popup);
  if (auto window = Window())
    popup->SetPopupParent(*window);
  // The point is the caret line's bottom: the list opens below the line, or above it.
  popup->show(x, y, int(TextHeight()));
  // A pop-up that found nothing to show is never shown nor closed: let it go.
  if (!popup->IsOpen() && currentSuggestionWindow == popup) {
    MessageCenter::unregisterForMessage(Self(), popup.get());
    currentSuggestionWindow.reset();
  }
}

void CodeEditField::AutocompleteOptionSelected(const std::string &option) {
  if (!option.empty()) {
    std::string component =
        mCurrentAutocompleteOptions ? mCurrentAutocompleteOptions->CurrentPathComponent : "";
    if (mSelLength > 0) {
      SetSelText(option);
    } else if (AutocompleteAppliesStandardCase) {
      // The typed part of the option is the word's text after its last dot, up to the word's end
      // (the word asked for runs on past a caret inside it); that range is what the option
      // replaces, counted in the text as it stands now.
      auto word = CurrentWord();
      std::string text = TextStorage()->getText(word->Offset(), word->Length());
      size_t dot = text.rfind('.');
      int64_t start =
          word->Offset() + (dot == std::string::npos
                                ? 0
                                : int64_t(platform::CodePointCount(text.substr(0, dot + 1))));
      if (start > mCaretPos)
        start = mCaretPos;
      int64_t end = std::max(mCaretPos, word->Offset() + word->Length());
      private_replace(start, end - start, option, true, -1, false, false);
    } else {
      size_t shared = size_t(EditFieldGlobals::LongestCommonPrefixIndex(option, component));
      SetSelText(platform::MidChars(option, shared));
    }
  }
  if (currentSuggestionWindow)
    MessageCenter::unregisterForMessage(Self(), currentSuggestionWindow.get());
  currentSuggestionWindow.reset();
  // A chosen word can close a block ("end", a closing tag): the line then takes its opener's
  // indentation, as it would have had the word been typed.
  if (AutoIndentNewLines && !IndentVisually() && mSyntaxDefinition)
    if (auto line = lines()->getLine(mCaretline)) {
      RefreshBlockMarkers(*line, false);
      std::optional<std::string> state;
      if (line->isBlockEnd() && private_indentline(mCaretline, false, state))
        InvalidateLine(mCaretline);
    }
  SetFocus();
  Redraw(false);
  AutoCompleteDone = true;
}

void CodeEditField::AutocompleteCancelled(bool takeFocusBack) {
  if (takeFocusBack)
    SetFocus();
  AutoCompleteDone = true;
  if (currentSuggestionWindow)
    MessageCenter::unregisterForMessage(Self(), currentSuggestionWindow.get());
  currentSuggestionWindow.reset();
}

bool CodeEditField::AutocompleteKeyDown(const std::string &key) {
  unsigned char code = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  switch (code) {
  case 1:
  case 4:
  case 8:
  case 11:
  case 12:
  case 28:
  case 29:
  case 30:
  case 31:
  case 127:
    return false;
  default:
    break;
  }
  if (!EnableAutocomplete || !ShouldTriggerAutocomplete)
    return false;
  bool found = fetchAutocompleteOptions();
  if (!ShouldTriggerAutocomplete(key, found))
    return false;
  AutocompleteManual();
  Redraw(false);
  return true;
}

bool CodeEditField::receiveSuggestionMessage(const std::shared_ptr<Message> &message) {
  if (!currentSuggestionWindow ||
      message->Sender().get() != static_cast<const void *>(currentSuggestionWindow.get()))
    return false;
  switch (message->Info(1).AsInteger()) {
  case SuggestionWindow::SuggestionCancelledMessage:
    AutocompleteCancelled(message->Info(2).AsBoolean());
    break;
  case SuggestionWindow::SuggestionOptionsRequestMessage:
    if (mCurrentAutocompleteOptions)
      message->AddInfo(3, mCurrentAutocompleteOptions);
    break;
  case SuggestionWindow::SuggestionKeyMessage:
    HandleSuggestionKey(message->Info(2).AsText());
    break;
  case SuggestionWindow::SuggestionChosenMessage:
    AutocompleteOptionSelected(message->Info(2).AsText());
    break;
  default:
    break;
  }
  return true;
}
