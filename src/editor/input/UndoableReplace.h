#pragma once
// The record of one insertion or replacement in the editor.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/input/UndoManager.h"

class CodeEditField;
class TextLineAttributes;

class UndoableReplace : public UndoableAction {
public:
  using Attributes = std::vector<std::shared_ptr<TextLineAttributes>>;
  UndoableReplace(const std::shared_ptr<CodeEditField> &owner, int64_t offset, int64_t length,
                  std::string originalText, std::string text, Attributes attrs, int64_t oldCaretPos,
                  int64_t eventID);

  int64_t EventID() const override { return EventDesc; }
  void SetEventID(int64_t value) override { EventDesc = value; }
  void Redo() override;
  void Undo() override;

  int64_t Offset() const { return offset; }
  int64_t Length() const { return length; }
  const std::string &OriginalText() const { return originalText; }
  const std::string &NewText() const { return text; }

private:
  std::shared_ptr<CodeEditField> owner() const { return Reference.lock(); }
  Attributes attrs;
  int64_t EventDesc;
  int64_t length;
  int64_t offset;
  int64_t oldCaretPos;
  std::string originalText;
  std::weak_ptr<CodeEditField> Reference;
  std::string text;
};
