#pragma once
// The record of one removal of text from the editor.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/input/UndoManager.h"

class CodeEditField;
class TextLineAttributes;

class UndoableDelete : public UndoableAction {
public:
  using Attributes = std::vector<std::shared_ptr<TextLineAttributes>>;
  UndoableDelete(const std::shared_ptr<CodeEditField> &owner, int64_t offset, int64_t length,
                 std::string text, Attributes attrs, int64_t oldCaretPos, int64_t eventID);

  int64_t EventID() const override { return EventDesc; }
  void SetEventID(int64_t value) override { EventDesc = value; }
  void Redo() override;
  void Undo() override;

private:
  std::shared_ptr<CodeEditField> owner() const { return Reference.lock(); }
  Attributes attrs;
  int64_t EventDesc;
  int64_t length;
  int64_t offset;
  int64_t oldCaretPos;
  std::weak_ptr<CodeEditField> Reference;
  std::string text;
};
