#pragma once

// A stand-in for the code editor control with what the text model and the highlighting thread
// use of it: it owns a text store, a line table (made on first use and registered on the bus)
// and a list of modified line ranges, queues reported line ranges as the editor does, and
// records every message it receives.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editor/text/EditFieldServices.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/MessageCenter.h"
#include "editor/text/ModifiedLineRangeManager.h"

class EditorTestDouble : public EditFieldServices,
                         public std::enable_shared_from_this<EditorTestDouble> {
public:
  struct Received {
    const void *sender;
    int64_t kind;
    MessageValue info2, info3;
  };

  static std::shared_ptr<EditorTestDouble> Make(int64_t tabWidth = 4) {
    auto editor = std::make_shared<EditorTestDouble>();
    editor->TabWidth = tabWidth;
    return editor;
  }
  ~EditorTestDouble() override = default;

  std::shared_ptr<LineManager> private_lines() override {
    if (!mLines) {
      ++LineTablesMade;
      mLines = std::make_shared<LineManager>(Buffer, TabWidth);
      MessageCenter::registerForMessage(shared_from_this(), mLines);
    }
    return mLines;
  }
  std::shared_ptr<LineManager> lines() { return private_lines(); }

  bool EnableLineFoldings() const override { return LineFoldings; }
  bool IndentVisually() const override { return IndentVisuallyFlag; }
  int64_t MaxVisibleLines() override { return VisibleLines; }
  std::shared_ptr<DataRange> VisibleLineRange() override { return mVisible; }
  void InvalidateLine(int64_t line) override { Invalidated.push_back(line); }

  // The editor's handling of its line table's reports: a changed range is queued for colouring
  // (unless the editor loads a whole text without a syntax definition); the caret line is
  // coloured at once when a colouring hook is set.
  void receiveMessage(const std::shared_ptr<Message> &message) override {
    int64_t kind = message->Info(1).AsInteger();
    if (RecordMessages)
      Messages.push_back({message->Sender().get(), kind, message->Info(2), message->Info(3)});
    if (mLines && message->Sender().get() == mLines.get()) {
      if (kind == LineManager::LinesChangedMessage) {
        int64_t first = message->Info(2).AsInteger();
        if (first == CaretLine && HighlightLineHook)
          HighlightLineHook(first);
        if (HasSyntaxDefinition || !LoadingDocument)
          Ranges->AddRange(first, message->Info(3).AsInteger());
      }
    } else if (OtherMessage) {
      OtherMessage(message);
    }
    if (OnMessage)
      OnMessage(message);
  }

  // The editor's edit primitives: the text store first, then the line table.
  void Replace(int64_t offset, int64_t length, std::string_view text, bool userEdit = true) {
    Buffer->replace(offset, length, text);
    lines()->replace(offset, length, text, userEdit);
  }
  void SetText(std::string_view text) {
    LoadingDocument = true;
    Ranges->Clear();
    Buffer->setText(text);
    lines()->setText(Buffer->Length());
    LoadingDocument = false;
  }
  // Stopping the highlighter drops the line table's critical section.
  void StopHighlighter() {
    if (mLines)
      mLines->SetlinesLock(nullptr);
  }
  // The editor's closing: it leaves the bus first.
  void Close() { MessageCenter::unregisterReceiver(shared_from_this()); }

  // Kinds received from the line table, in order.
  std::vector<int64_t> LineTableKinds() const {
    std::vector<int64_t> kinds;
    for (const auto &m : Messages)
      if (mLines && m.sender == mLines.get())
        kinds.push_back(m.kind);
    return kinds;
  }

  std::shared_ptr<GapBuffer> Buffer = std::make_shared<GapBuffer>();
  std::shared_ptr<ModifiedLineRangeManager> Ranges = std::make_shared<ModifiedLineRangeManager>();
  int64_t TabWidth = 4;
  int64_t CaretLine = -1;
  bool LineFoldings = true;
  bool IndentVisuallyFlag = false;
  int64_t VisibleLines = 40;
  bool HasSyntaxDefinition = false;
  bool LoadingDocument = false;
  int LineTablesMade = 0;
  // Off for measurements: the record is the double's, not the editor's.
  bool RecordMessages = true;
  std::vector<Received> Messages;
  std::vector<int64_t> Invalidated;
  std::function<void(int64_t line)> HighlightLineHook;
  std::function<void(const std::shared_ptr<Message> &)> OtherMessage;
  std::function<void(const std::shared_ptr<Message> &)> OnMessage;

private:
  std::shared_ptr<LineManager> mLines;
  std::shared_ptr<DataRange> mVisible = std::make_shared<DataRange>();
};
