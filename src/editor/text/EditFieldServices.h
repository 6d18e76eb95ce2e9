#pragma once

// What the text model and the highlighting thread use of the code editor control: the control
// implements this (the model cannot see the control itself), and tests use EditorTestDouble.
#include <cstdint>
#include <memory>

#include "editor/text/DataRange.h"
#include "editor/text/MessageCenter.h"

class LineManager;

class EditFieldServices : public MessageReceiver {
public:
  // The editor's line table, made on first use from its text store and tab width; the editor
  // then registers on the message bus with the table as routing key. Never null.
  virtual std::shared_ptr<LineManager> private_lines() = 0;
  // Whether the editor folds blocks.
  virtual bool EnableLineFoldings() const = 0;
  // Whether lines are indented on screen by their block level.
  virtual bool IndentVisually() const = 0;
  // Whole lines that fit on screen (at most the line count); off the main thread the value of
  // the last main-thread read.
  virtual int64_t MaxVisibleLines() = 0;
  // First painted line and number of painted lines; the same object on every read.
  virtual std::shared_ptr<DataRange> VisibleLineRange() = 0;
  // Records that the line must be repainted (negative: the whole text area).
  virtual void InvalidateLine(int64_t line) = 0;
};
