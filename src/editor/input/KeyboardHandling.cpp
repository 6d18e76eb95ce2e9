// A key press turned into editor actions: moving the caret, deleting, typing with closed
// brackets and re-indentation, Tab on selected lines, and which keys undo together.
#include <algorithm>
#include <optional>

#include "editor/control/CaretBlinker.h"
#include "editor/control/CodeEditField.h"
#include "editor/highlight/HighlightDefinition.h"
#include "editor/text/EditFieldGlobals.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/gui/GuiTypes.h"

int64_t CodeEditField::NewEventID() {
  // The tick count, but never 0 ("no group") and never the one handed out before: two groups
  // begun within one tick must not undo as one.
  static int64_t last = 0;
  last = std::max(platform::Ticks(), last + 1);
  return last;
}

namespace {

constexpr const char *kOpeners = "([{";
constexpr const char *kClosers = ")]}";
} // namespace

bool CodeEditField::Event_KeyDown(const std::string &key) {
  EditFieldGlobals::AppearanceHold appearance; // a key's colours and measures ask it often
  if (KeyDown && KeyDown(key)) {
    Redraw(false);
    return true;
  }
  if (caretBlinker)
    caretBlinker->Reset();
  // Control with a letter: the Edit menu's shortcuts when no menu bar took them, else nothing
  // (the letter is not typed). Control+Space is the owner's usual completion trigger, so it is
  // asked, but not typed either.
  unsigned char first = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  if (platform::Keyboard::ControlKey() && key.size() == 1 && first >= 32 && first < 127) {
    switch (first) {
    case ' ':
      return AutocompleteKeyDown(key);
    case 'a':
      return EditSelectAll_Action();
    case 'c':
      return EditCopy_Action();
    case 'x':
      return EditCut_Action();
    case 'v':
      return EditPaste_Action();
    case 'z':
      platform::Keyboard::ShiftKey() ? Redo() : Undo();
      return true;
    case 'y':
      Redo();
      return true;
    default:
      return false;
    }
  }
  return HandleKeyDown(key);
}

bool CodeEditField::HandleKeyDown(const std::string &key) {
  KeyDamage damage(*this);
  if (AutocompleteKeyDown(key))
    return true;
  SetIgnoreRepaint(true);
  int code = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  bool option = platform::Keyboard::AltKey();
  bool control = platform::Keyboard::ControlKey();
  // A group of the same kind of edit lasts 3 seconds from its first key.
  auto group = [this](bool typed) {
    if (typing != typed || CurrentEventID == 0 || CurrentEventID + 180 < platform::Ticks())
      CurrentEventID = NewEventID();
  };
  switch (code) {
  case 8:
  case 127:
    group(false);
    typing = false;
    DeleteChars(code == 127);
    updateDesiredColumn(-1);
    break;
  case 28:
    CurrentEventID = 0;
    moveCaretLeft(control);
    break;
  case 29:
    CurrentEventID = 0;
    moveCaretRight(control);
    break;
  case 30:
    CurrentEventID = 0;
    moveCaretUp(option, control);
    break;
  case 31:
    CurrentEventID = 0;
    moveCaretDown(option, control);
    break;
  case 11:
    moveCaretUp(true, control);
    break;
  case 12:
    moveCaretDown(true, control);
    break;
  case 1:
    control ? moveCaretUp(false, true) : moveCaretLeft(true);
    break;
  case 4:
    control ? moveCaretDown(false, true) : moveCaretRight(true);
    break;
  default: {
    if (code < 32 && code != 13 && (code != 9 || mKeepEntireTextIndented || mIndentVisually)) {
      SetIgnoreRepaint(false);
      return false;
    }
    group(true);
    typing = true;
    if (mSelLength >= 1) {
      if (code == 9) {
        IndentLines(LineNumAtCharPos(mSelStart), LineNumAtCharPos(mSelStart + mSelLength),
                    !platform::Keyboard::ShiftKey());
      } else {
        private_replace(mSelStart, mSelLength, key, true, -1, false, false);
      }
    } else {
      std::string text = key;
      bool closed = false;
      if (AutoCloseBrackets && key.size() == 1)
        if (const char *p = std::char_traits<char>::find(kOpeners, 3, key[0])) {
          text += kClosers[p - kOpeners];
          closed = true;
        }
      int64_t before = TextLength();
      Insert(mSelStart, text);
      // A read-only editor refused the pair: its caret stays.
      if (closed && TextLength() != before)
        SetCaretPos(mCaretPos - 1);
    }
    if (AutoIndentNewLines && !mIndentVisually && mSyntaxDefinition) {
      if (code == 13 && mCaretline > 0)
        if (auto above = lines()->getLine(mCaretline - 1))
          RefreshBlockMarkers(*above, true);
      auto line = lines()->getLine(mCaretline);
      if (line)
        RefreshBlockMarkers(*line, false);
      if (line && (code == 13 || line->isBlockEnd())) {
        std::optional<std::string> state;
        if (private_indentline(mCaretline, false, state))
          InvalidateLine(mCaretline);
      }
    }
    updateDesiredColumn(-1);
    break;
  }
  }
  if (MouseOverBlock)
    CreateMouseOverBlockHighlight(mCaretline);
  SetIgnoreRepaint(false);
  // The rows the key changed, not everything (Redraw).
  if (!IgnoreRepaint())
    redrawThreadSafe();
  return true;
}

void CodeEditField::HandleSuggestionKey(const std::string &key) {
  HandleKeyDown(key);
}

// The block markers of the lines the indentation rule reads, as their text stands now (the line
// above also with its own leading tabs), not as they stood when last re-indented.
void CodeEditField::RefreshBlockMarkers(TextLine &line, bool takeIndent) {
  std::string t = Text(line.Offset(), line.Length() - line.delimiterLength());
  line.UpdateIndentationState(mSyntaxDefinition.get(), line.IndentationStateIn(),
                              platform::TrimLeft(t));
  line.ChangedIndentStateAndReset();
  if (takeIndent) {
    size_t tabs = t.find_first_not_of('\t');
    line.Setindent(int64_t(tabs == std::string::npos ? t.size() : tabs));
  }
}
