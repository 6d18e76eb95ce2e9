#pragma once
// What both recorded edits keep: where the edit was, the text it concerned, the lines' records,
// the caret before it, its undo group and its editor (held weakly).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/input/UndoManager.h"

class CodeEditField;
class TextLineAttributes;

class UndoableEdit : public UndoableAction {
public:
  using Attributes = std::vector<std::shared_ptr<TextLineAttributes>>;

  int64_t EventID() const override { return EventDesc; }
  void SetEventID(int64_t value) override { EventDesc = value; }

protected:
  UndoableEdit(const std::shared_ptr<CodeEditField> &owner, int64_t offset, int64_t length,
               std::string text, Attributes attrs, int64_t oldCaretPos, int64_t eventID)
      : attrs(std::move(attrs)), EventDesc(eventID), length(length), offset(offset),
        oldCaretPos(oldCaretPos), Reference(owner), text(std::move(text)) {}
  std::shared_ptr<CodeEditField> owner() const { return Reference.lock(); }

  Attributes attrs;
  int64_t EventDesc;
  int64_t length;
  int64_t offset;
  int64_t oldCaretPos;
  std::weak_ptr<CodeEditField> Reference;
  std::string text;
};
