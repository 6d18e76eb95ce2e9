#pragma once
// The record of one insertion or replacement in the editor: text is what was put in place of
// originalText.
#include "editor/input/UndoableEdit.h"

class UndoableReplace : public UndoableEdit {
public:
  UndoableReplace(const std::shared_ptr<CodeEditField> &owner, int64_t offset, int64_t length,
                  std::string originalText, std::string text, Attributes attrs, int64_t oldCaretPos,
                  int64_t eventID)
      : UndoableEdit(owner, offset, length, std::move(text), std::move(attrs), oldCaretPos,
                     eventID),
        originalText(std::move(originalText)) {}

  void Redo() override;
  void Undo() override;

private:
  std::string originalText;
};
