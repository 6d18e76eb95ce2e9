#pragma once
// The state of colouring one line, shared by a definition and its contexts: the line's UTF-8 text,
// where its runs go, and a cursor that turns byte offsets into character offsets incrementally
// (offsets arrive nearly in order, so each byte is counted about once per line).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/highlight/HighlightRun.h"
#include "editor/text/TextSegment.h"
#include "platform/core/Text.h"

class HighlightLineState {
public:
  HighlightLineState(std::string_view line, HighlightRuns &runs) : line_(line), runs_(&runs) {
    ascii_ = platform::IsAscii(line);
    valid_ = ascii_ || platform::IsValidUtf8(line);
  }
  // Runs go straight into the form a line of the text model keeps them in; placeholders are
  // also appended to placeholders, and a placeholder's run has its index there as its object.
  // The runs are written over `runs` from its start, which serves as storage and is grown ahead
  // of them in large steps: the first CompactCount() elements are the line's runs.
  HighlightLineState(std::string_view line, std::vector<TextRun> &runs,
                     std::vector<HighlightRun> &placeholders)
      : line_(line), compact_(&runs), compactPlaceholders_(&placeholders) {
    ascii_ = platform::IsAscii(line);
    valid_ = ascii_ || platform::IsValidUtf8(line);
    data_ = runs.data();
    capacity_ = runs.size();
  }
  HighlightLineState(const HighlightLineState &) = delete;
  HighlightLineState &operator=(const HighlightLineState &) = delete;

  size_t CompactCount() const { return count_; }

  // A plain run (no placeholder), without making a HighlightRun first where none is kept.
  // Forced inline: it runs once per word and per space, and a call with eight arguments cost
  // more than the work.
  [[gnu::always_inline]] void Add(int64_t offset, int64_t length, int type, uint32_t textColor,
                                  uint32_t backgroundColor, bool bold, bool italic,
                                  bool underline) {
    if (compact_) [[likely]] {
      Push(TextRun{static_cast<uint32_t>(offset), static_cast<uint32_t>(length), textColor,
                   backgroundColor, static_cast<uint8_t>(type), bold, italic, underline});
      return;
    }
    HighlightRun &run = runs_->Segments.emplace_back();
    run.Offset = offset;
    run.Length = length;
    run.Type = type;
    run.TextColor = textColor;
    run.BackgroundColor = backgroundColor;
    run.Bold = bold;
    run.Italic = italic;
    run.Underline = underline;
  }
  void AddPlaceholder(const HighlightRun &run) {
    if (runs_) {
      runs_->Segments.push_back(run);
      runs_->Placeholders.push_back(run);
      return;
    }
    TextRun r{static_cast<uint32_t>(run.Offset),
              static_cast<uint32_t>(run.Length),
              run.TextColor,
              0,
              static_cast<uint8_t>(run.Type),
              run.Bold,
              run.Italic,
              run.Underline};
    r.SetObject(static_cast<int32_t>(compactPlaceholders_->size()));
    Push(r);
    compactPlaceholders_->push_back(run);
  }

  // Whether runs go into the compact form of an ASCII line, where byte and character offsets
  // agree: the hottest loops then Push copies of runs they made up front.
  bool AsciiCompact() const { return ascii_ && compact_; }
  // Appends a compact run (only where there is a compact sink) and returns it for the caller to
  // place: a store and a compare, with the storage grown ahead in large steps.
  [[gnu::always_inline]] TextRun &Push(const TextRun &run) {
    if (count_ == capacity_) [[unlikely]]
      Grow();
    TextRun &r = data_[count_++];
    r = run;
    return r;
  }

  // Whether the line is valid UTF-8, so searches of it and its parts need not check again.
  bool Valid() const { return valid_; }
  // Whether every byte is ASCII (so byte and character offsets agree).
  bool Ascii() const { return ascii_; }

  std::string_view Line() const { return line_; }

  // Character offset of a byte offset into the line.
  int64_t CharAt(size_t byte) {
    if (ascii_)
      return static_cast<int64_t>(byte);
    if (byte > line_.size())
      byte = line_.size();
    const unsigned char *p = reinterpret_cast<const unsigned char *>(line_.data());
    while (curByte_ < byte) {
      if ((p[curByte_] & 0xC0) != 0x80)
        ++curChar_;
      ++curByte_;
    }
    while (curByte_ > byte) {
      --curByte_;
      if ((p[curByte_] & 0xC0) != 0x80)
        --curChar_;
    }
    return curChar_;
  }

private:
  [[gnu::noinline]] void Grow() {
    const size_t grown = capacity_ < 64 ? 64 : capacity_ * 2;
    compact_->resize(grown);
    data_ = compact_->data();
    capacity_ = grown;
  }

  std::string_view line_;
  // Where runs go: one of these.
  HighlightRuns *runs_ = nullptr;
  std::vector<TextRun> *compact_ = nullptr;
  std::vector<HighlightRun> *compactPlaceholders_ = nullptr;
  // The compact runs: written up to count_, grown to capacity_ elements.
  TextRun *data_ = nullptr;
  size_t count_ = 0;
  size_t capacity_ = 0;
  bool ascii_ = true;
  bool valid_ = true;
  size_t curByte_ = 0;
  int64_t curChar_ = 0;
};
