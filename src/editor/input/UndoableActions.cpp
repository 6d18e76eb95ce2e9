// The two recorded edits. Undo and redo put texts back exactly as recorded (ApplyRecorded does
// not convert line ends), so the lengths that the other direction removes are always those of
// the texts that were put in.
#include <algorithm>

#include "editor/control/CodeEditField.h"
#include "editor/input/UndoableDelete.h"
#include "editor/input/UndoableReplace.h"
#include "editor/text/LineManager.h"
#include "editor/text/Utf8Cells.h"

namespace {
int64_t Chars(const std::string &text) {
  return utf8cells::CountLenient(text);
}

// Puts the saved line records back on the lines the range touches; lines without a saved record
// (the whole-text record saves none) keep theirs.
void RestoreAttributes(CodeEditField &editor, int64_t offset, int64_t length,
                       const UndoableReplace::Attributes &attrs) {
  auto lines = editor.private_lines();
  int64_t first = lines->getLineNumberForOffset(offset, 0);
  int64_t last = lines->getLineNumberForOffset(offset + length, 0);
  for (int64_t i = first, k = 0; i <= last && k < int64_t(attrs.size()); ++i, ++k)
    if (auto line = lines->getLine(i))
      line->setAttributes(attrs[size_t(k)]);
}

void PlaceCaret(CodeEditField &editor, int64_t pos) {
  editor.SetSelStart(std::min(editor.TextLength(), std::max<int64_t>(0, pos)));
}
} // namespace

void UndoableReplace::Undo() {
  auto o = owner();
  if (!o)
    return;
  o->ApplyRecorded(offset, Chars(text), originalText);
  RestoreAttributes(*o, offset, Chars(originalText), attrs);
  PlaceCaret(*o, oldCaretPos);
}

void UndoableReplace::Redo() {
  auto o = owner();
  if (!o)
    return;
  o->ApplyRecorded(offset, Chars(originalText), text);
  PlaceCaret(*o, o->CaretPos());
}

void UndoableDelete::Undo() {
  auto o = owner();
  if (!o)
    return;
  o->ApplyRecorded(offset, 0, text);
  RestoreAttributes(*o, offset, length, attrs);
  PlaceCaret(*o, oldCaretPos);
}

void UndoableDelete::Redo() {
  auto o = owner();
  if (!o)
    return;
  // The caret goes back to where the text was taken out, for Delete as for Backspace.
  o->private_remove(offset, Chars(text), false);
  PlaceCaret(*o, offset);
}
