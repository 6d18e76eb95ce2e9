#pragma once
// The record of one removal of text from the editor: text is what was removed.
#include "editor/input/UndoableEdit.h"

class UndoableDelete : public UndoableEdit {
public:
  UndoableDelete(const std::shared_ptr<CodeEditField> &owner, int64_t offset, int64_t length,
                 std::string text, Attributes attrs, int64_t oldCaretPos, int64_t eventID)
      : UndoableEdit(owner, offset, length, std::move(text), std::move(attrs), oldCaretPos,
                     eventID) {}

  void Redo() override;
  void Undo() override;
};
