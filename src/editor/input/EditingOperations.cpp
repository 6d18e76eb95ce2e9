// Deleting with Backspace and Delete, inserting, indenting selected lines, the clipboard, the
// Edit menu's actions and the contextual menu.
#include <algorithm>

#include "editor/control/CodeEditField.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/LinesLock.h"
#include "editor/text/TextLine.h"
#include "editor/text/TextSegment.h"
#include "platform/core/Clock.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/TextLayout.h"

// Changes the text at the selection or the caret and offers the same edits as menu actions.
// Deletions and indentation go through private_replace and private_remove, while internalReplace
// writes to the buffer and the line table itself. Copy and cut turn character 1 back into NUL
// before the text reaches the clipboard. The contextual menu is built from a table of the Edit
// actions, with captions and shortcuts borrowed from the items this hook returns, when it is set.
std::function<std::shared_ptr<platform::DesktopMenuItem>(const std::string &name)>
    CodeEditField::EditMenuItem;

namespace {
bool BlankOnly(const std::string &text) {
  return platform::Trim(text).empty();
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again. An empty pattern would match everywhere and keep the loop running, hence the
// early return.
std::string ReplaceAll(std::string text, const std::string &what, const std::string &with) {
  if (what.empty())
    return text;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}
} // namespace

void CodeEditField::DeleteChars(bool forward) {
  auto table = lines();
  // A placeholder next to the caret becomes the selection first, so the branch below deletes it
  // whole instead of one character of it.
  if (auto line = table->getLine(mCaretline); line && line->HasPlaceholders())
    if (auto ph = line->PlaceholderForOffset(forward ? mCaretPos + 1 : mCaretPos - 1))
      changeSelection(line->Offset() + ph->Offset(), ph->Length(), false);
  if (mSelLength > 0) {
    private_replace(mSelStart, mSelLength, "", true, -1, false, false);
    return;
  }
  bool option = platform::Keyboard::AltKey();
  int64_t count = 1;
  if (!forward) {
    // With Alt the count reaches back to the word boundary: in "alpha beta gamma" with the caret
    // at 11 that is 6, so 5 characters go.
    if (option)
      count = mCaretPos - previousNonAlpha(mCaretPos);
  } else {
    if (mCaretPos >= TextLength())
      return;
    if (option)
      count = nextNonAlpha(mCaretPos) - mCaretPos;
  }
  if (mKeepEntireTextIndented && !mIndentVisually) {
    std::string before = platform::LeftChars(GetLine(mCaretline), size_t(CaretColumn()));
    if (BlankOnly(before)) {
      if (!forward) {
        // Only blanks before the caret: the line joins the one above.
        int64_t d = previousLineDelimiter(mCaretPos);
        // The deletion starts at d - 1 and takes the blanks up to the caret with it: d = 3 and the
        // caret at 5 give 3 characters from offset 2. When d is not above 0 there is no line to
        // join and nothing is removed.
        count = d > 0 ? mCaretPos - (d - 1) : 0;
        if (count == 0)
          return;
      } else {
        std::string ch = TextStorage()->getCharAt(mCaretPos);
        // A blank after the caret belongs to the kept indentation, so Delete beeps and leaves it,
        // unless it equals the line delimiter.
        if (!ch.empty() && ch != LineDelimiter() && BlankOnly(ch)) {
          platform::Beep();
          return;
        }
      }
    }
  }
  private_remove(forward ? mSelStart : mSelStart - count, count, !forward);
}

void CodeEditField::AppendText(const std::string &text) {
  Insert(TextLength(), text);
}

void CodeEditField::internalReplace(int64_t offset, int64_t length, const std::string &text) {
  LinesLock lock(this);
  if (mReadOnly)
    return;
  std::string t = (text == "\r" || text == "\x03") ? LineDelimiter() : text;
  // Buffer and line table must get the same offset, length and text, or the line offsets would no
  // longer fit the characters.
  TextStorage()->replace(offset, length, t);
  lines()->replace(offset, length, t, false);
}

// Both end lines are included. The edits share one event ID so that they undo as a single step,
// and outdenting removes one leading tab at most.
void CodeEditField::IndentLines(int64_t first, int64_t last, bool indent) {
  LinesLock lock(this);
  if (CurrentEventID < 1)
    CurrentEventID = NewEventID();
  SetIgnoreRepaint(true);
  bool any = false;
  {
    // The guard lifts the repaint block at the end of this scope, also on an exception, and so
    // before Highlight runs.
    auto lower = platform::ScopeGuard([this] { SetIgnoreRepaint(false); });
    auto table = lines();
    for (int64_t i = first; i <= last; ++i) {
      // Fetched anew for each index, because the edit on the line before may have shifted this
      // line's offset by one.
      auto line = table->getLine(i);
      if (!line)
        continue;
      any = true;
      if (indent)
        private_replace(line->Offset(), 0, "\t", false, CurrentEventID, true, true);
      else if (TextStorage()->getCharAt(line->Offset()) == "\t")
        private_replace(line->Offset(), 1, "", false, CurrentEventID, true, true);
      line->SetisDirty(true);
    }
  }
  if (any)
    Highlight();
}

std::string CodeEditField::LTrimLines(const std::string &text) {
  std::string unified = ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n");
  std::string out;
  size_t start = 0;
  while (true) {
    size_t end = unified.find('\n', start);
    std::string piece = unified.substr(start, end == std::string::npos ? end : end - start);
    size_t k = 0;
    while (k < piece.size() && (piece[k] == ' ' || piece[k] == '\t'))
      ++k;
    out += piece.substr(k);
    // The last piece gets no line end. Text that ends in one yields an empty last piece, so
    // "\ta\r\n" becomes "a\n".
    if (end == std::string::npos)
      break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

void CodeEditField::Copy() {
  if (mSelLength == 0)
    return;
  std::string text = SelText();
  std::replace(text.begin(), text.end(), '\x01', '\0');
  platform::Clipboard::SetText(ReplaceAll(text, LineDelimiter(), "\n"));
}

void CodeEditField::Paste() {
  if (!platform::Clipboard::TextAvailable())
    return;
  std::string text = platform::Clipboard::Text();
  if (mIndentVisually)
    text = LTrimLines(text);
  PasteText(text);
}

bool CodeEditField::EditClear_Action() {
  SetSelText("");
  Redraw(false);
  return true;
}

bool CodeEditField::EditCopy_Action() {
  Copy();
  return true;
}

bool CodeEditField::EditCut_Action() {
  // Nothing selected: the clipboard keeps what the user copied before.
  if (mSelLength == 0)
    return true;
  std::string text = SelText();
  std::replace(text.begin(), text.end(), '\x01', '\0');
  platform::Clipboard::SetText(text);
  SetSelText("");
  Redraw(false);
  return true;
}

bool CodeEditField::EditPaste_Action() {
  Paste();
  return true;
}

bool CodeEditField::EditSelectAll_Action() {
  SelectAll();
  Redraw(false);
  return true;
}

bool CodeEditField::Event_ConstructContextualMenu(
    const std::shared_ptr<platform::DesktopMenuItem> &base, int x, int y) {
  if (ConstructContextualMenu && ConstructContextualMenu(base, x, y))
    return true;
  if (base->Count() > 0)
    base->AddMenu(std::make_shared<platform::DesktopMenuItem>("-"));
  struct Entry {
    const char *name, *caption;
    bool (CodeEditField::*action)();
  };
  static const Entry kEntries[] = {
      {"EditCut", "Cu&t", &CodeEditField::EditCut_Action},
      {"EditCopy", "&Copy", &CodeEditField::EditCopy_Action},
      {"EditPaste", "&Paste", &CodeEditField::EditPaste_Action},
      {"EditClear", "&Delete", &CodeEditField::EditClear_Action},
      {nullptr, "-", nullptr},
      {"EditSelectAll", "Select &All", &CodeEditField::EditSelectAll_Action}};
  // The items hold the editor weakly: a menu that outlives the editor neither keeps it alive nor
  // calls into a destroyed one, and its action then returns false.
  std::weak_ptr<CodeEditField> weak = Self();
  for (const Entry &e : kEntries) {
    if (!e.name) {
      base->AddMenu(std::make_shared<platform::DesktopMenuItem>("-"));
      continue;
    }
    auto item = std::make_shared<platform::DesktopMenuItem>(e.caption);
    item->SetName(e.name);
    if (auto original = EditMenuItem ? EditMenuItem(e.name) : nullptr) {
      item->SetText(original->Text());
      item->SetShortcut(original->Shortcut());
    }
    auto action = e.action;
    item->MenuItemSelected = [weak, action] {
      auto self = weak.lock();
      return self && ((*self).*action)();
    };
    base->AddMenu(item);
  }
  return true;
}

void CodeEditField::Event_MenuBarSelected() {
  if (EnableMenuItems)
    EnableMenuItems();
}
