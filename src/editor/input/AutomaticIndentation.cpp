// Indenting lines by the blocks of the syntax definition: in text mode as tabs written into the
// text, in visual mode as pixels that painting shifts the line by.
#include <optional>

#include "editor/control/CodeEditField.h"
#include "editor/highlight/HighlightDefinition.h"
#include "editor/input/UndoManager.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/LinesLock.h"
#include "editor/text/TextLine.h"
#include "editor/text/Utf8Cells.h"
#include "platform/core/Clock.h"
#include "platform/core/ScopeGuard.h"

namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
} // namespace

// Clamping gives an empty string for a negative level and at most 256 tabs for a huge one.
std::string CodeEditField::indentStr(int64_t levels) {
  return std::string(size_t(std::clamp<int64_t>(levels, 0, 256)), '\t');
}

// Indents line i and returns whether something changed; a missing line counts as changed, a field
// without a definition as unchanged. The state argument carries the block state from one line to
// the next: when empty, the line's stored incoming state is used, and afterwards it holds this
// line's outgoing state, so a loop must pass the same variable from top to bottom.
bool CodeEditField::private_indentline(int64_t i, bool normalise,
                                       std::optional<std::string> &state) {
  auto table = lines();
  auto line = table->getLine(i);
  if (!line)
    return true;
  if (!mSyntaxDefinition) {
    line->Setindent(0);
    return false;
  }
  // Kept before any rewrite and put back afterwards, so indenting leaves the line's dirty mark as
  // it was.
  bool dirty = line->isDirty();
  bool changed = false;
  std::string text = Text(line->Offset(), line->Length() - line->delimiterLength());
  size_t w = 0;
  while (w < text.size() && IsBlank(text[w]))
    ++w;
  std::string trimmed = text.substr(w);
  // Rewrites share the current undo event, and the line is fetched again because the code below
  // goes on using it after the edit.
  auto rewrite = [&](int64_t length, const std::string &with) {
    if (CurrentEventID < 1)
      CurrentEventID = NewEventID();
    private_replace(line->Offset(), length, with, false, CurrentEventID, true, true);
    line = table->getLine(i);
  };
  if (mIndentVisually && normalise && w > 0) {
    rewrite(int64_t(w), "");
    text = trimmed;
    w = 0;
    changed = true;
  }
  std::string in = state ? *state : line->IndentationStateIn();
  line->UpdateIndentationState(mSyntaxDefinition.get(), in, trimmed);
  // A changed block state counts as a change even when the text stays the same, which makes
  // updateIndentation go on to the following line.
  if (line->ChangedIndentStateAndReset())
    changed = true;
  state = line->IndentationStateOut();

  int64_t indent = 0;
  if (line->isBlockEnd()) {
    int64_t opener = table->previousBlockStartLine(i, false);
    if (opener < 0)
      opener = i > 0 ? i - 1 : 0;
    auto o = table->getLine(opener);
    indent = o ? o->indent() : 0;
  } else if (auto p = table->getLine(i - 1)) {
    std::string above = Text(p->Offset(), p->Length() - p->delimiterLength());
    int64_t more = mSyntaxDefinition->IsLineContinuation(above);
    int64_t extra = 0;
    if (more > 0 && p->isContinuedFromLine < 0) {
      extra = more;
      line->isContinuedFromLine = i - 1;
    } else if (more > 0) {
      line->isContinuedFromLine = p->isContinuedFromLine;
    } else if (p->isContinuedFromLine >= 0) {
      p = table->getLine(p->isContinuedFromLine);
      line->isContinuedFromLine = -1;
    } else {
      extra = p->blockIndentation();
      line->isContinuedFromLine = -1;
    }
    // The stored indent is in pixels in visual mode and in tabs in text mode.
    int64_t unit = mIndentVisually ? IndentPixels : 1;
    indent = unit * extra + (p ? p->indent() : 0);
  }
  if (line->indent() != indent || line->NeedsIndentation()) {
    line->Setindent(indent);
    changed = true;
  }
  if (mIndentVisually) {
    line->SetisDirty(dirty);
    return changed;
  }
  // The computed indentation takes the place of the leading white space, whatever it was.
  std::string wanted = indentStr(line->indent());
  if (wanted == text.substr(0, w))
    return changed;
  rewrite(int64_t(w), wanted);
  line->SetisDirty(dirty);
  return true;
}

void CodeEditField::ReindentText() {
  ReindentText(0, lines()->Count() - 1);
}

void CodeEditField::ReindentText(int64_t first, int64_t last) {
  LinesLock lock(this);
  if (CurrentEventID < 1)
    CurrentEventID = NewEventID();
  bool any = false;
  SetIgnoreRepaint(true);
  {
    // The inner block ends before Highlight is called, so repainting is allowed again by then.
    auto lower = platform::ScopeGuard([this] { SetIgnoreRepaint(false); });
    std::optional<std::string> state;
    for (int64_t i = first; i <= last; ++i) {
      if (private_indentline(i, true, state)) {
        InvalidateLine(i);
        any = true;
      }
      lines()->LineIsIndented(i);
    }
  }
  if (any)
    Highlight();
}

void CodeEditField::updateIndentation() {
  if (!mKeepEntireTextIndented)
    return;
  LinesLock lock(this);
  auto table = lines();
  // Blanks are stripped only when visual mode and this flag are both on, so this pass never strips
  // them.
  bool normalise = !mIndentVisually;
  std::optional<std::string> state;
  for (int64_t i = table->FirstLineForIndentation(); i < table->Count(); ++i) {
    bool changed = private_indentline(i, normalise, state);
    // Lines past the pending range are still visited while each one changes, because a new block
    // state can affect the next line.
    if (!changed && i > table->LastLineForIndentation())
      break;
    if (!mIndentVisually)
      InvalidateLine(i);
  }
  table->IndentationFinished();
}

// A result above 0 is final. Otherwise a line that starts a block answers with its own number, and
// a negative result tells the caller that no opener was found.
int64_t CodeEditField::OpeningBlockLineForLine(int64_t n) {
  auto table = lines();
  int64_t r = table->previousBlockStartLine(n, true);
  if (r > 0)
    return r;
  auto line = table->getLine(n);
  return line && line->isBlockStart() ? n : r;
}
