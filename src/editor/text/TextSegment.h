#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "editor/text/DataRange.h"
#include "platform/core/Color.h"

namespace platform {
class Picture;
}

// Kinds of styled run (TextSegment.Type).
enum TextSegmentType : int64_t {
  kSegmentText = 0,
  kSegmentSpace = 1,
  kSegmentTab = 2,
  kSegmentLineEnd = 3,
  kSegmentPlaceholder = 4,
};

// One styled run of a line. Offsets count characters from the line's first character.
class TextSegment : public DataRange {
public:
  TextSegment() : TextSegment(0, 0, 0, platform::Color(), platform::Color(), false, false, false) {}
  TextSegment(int64_t offset, int64_t length)
      : TextSegment(offset, length, 0, platform::Color(), platform::Color(), false, false, false) {}
  TextSegment(int64_t offset, int64_t length, int64_t type, platform::Color textColor,
              platform::Color backgroundColor, bool bold, bool italic, bool underline);

  // A plain segment with this one's style, width, font fields, type and range (not its ID).
  virtual std::shared_ptr<TextSegment> Clone() const;
  // Keeps the first n characters here and returns the rest as a new segment (both unmeasured).
  virtual std::shared_ptr<TextSegment> SplitAtLength(int64_t n);

  platform::Color BackgroundColor;
  bool Bold = false;
  bool HasBackgroundColor = false;
  std::string ID;
  bool Italic = false;
  // The font with which Width was measured (written and compared by painting).
  std::string lastFont;
  int64_t lastSize = 0;
  platform::Color TextColor;
  int64_t Type = 0;
  bool Underline = false;
  // Cached width in pixels; -1 while not measured.
  double Width = -1;
};

// A run that stands for a placeholder: the editor treats it as one unit and draws it on a box.
class TextPlaceholder : public TextSegment {
public:
  TextPlaceholder(int64_t offset, int64_t length, int64_t labelOffset, int64_t labelLength,
                  platform::Color textColor, platform::Color placeholderBackgroundColor, bool bold,
                  bool italic, bool underline);

  // Strictly inside: a caret just before the placeholder is not in it.
  bool InRange(int64_t offset) const override;
  std::shared_ptr<TextSegment> Clone() const override;

  platform::Color placeholderBackgroundColor;
  // The label's offset and length within the line.
  std::shared_ptr<DataRange> textRange;

  // The fill used when none is given: light blue E9EFFA.
  static constexpr platform::Color DefaultBackground{0xE9, 0xEF, 0xFA, 0};
};

// A styled run as a line keeps it: plain values, no object of its own. A TextSegment is made from
// it only when someone asks for the line's segments as objects.
struct TextRun {
  // Characters from the start of the line: a line held as runs is shorter than 2^32 characters
  // (longer ones are coloured into objects). Narrow fields keep a big file's runs, one per word
  // and per space, at 20 bytes each.
  uint32_t Offset = 0;
  uint32_t Length = 0;
  uint32_t TextColor = 0;
  // 0: no background. A placeholder's run keeps its object's index here instead (see Object).
  uint32_t BackgroundColor = 0;
  uint8_t Type = kSegmentText;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;

  // A placeholder's object (the one in the line's placeholder list), as an index into the list's
  // kept objects; -1 for a plain run.
  int32_t Object() const {
    return Type == kSegmentPlaceholder ? static_cast<int32_t>(BackgroundColor) : -1;
  }
  void SetObject(int32_t index) { BackgroundColor = static_cast<uint32_t>(index); }
  // The background a plain run is drawn with (0: none); placeholders draw their own.
  uint32_t Background() const { return Type == kSegmentPlaceholder ? 0 : BackgroundColor; }
};

// A line's segments. Colouring fills it with compact runs; the first access to the segments as
// objects (indexing, iterating, adding one) makes one TextSegment per run, and from then on the
// list holds those objects, until it is cleared or filled with runs again. So a line that is
// coloured but never painted or inspected costs a few words per run, not an object per run.
class TextSegmentList {
public:
  using Objects = std::vector<std::shared_ptr<TextSegment>>;
  using iterator = Objects::iterator;
  using const_iterator = Objects::const_iterator;

  TextSegmentList() = default;
  TextSegmentList(std::initializer_list<std::shared_ptr<TextSegment>> segments)
      : mObjects(segments), mCompact(false) {}
  TextSegmentList &operator=(std::initializer_list<std::shared_ptr<TextSegment>> segments);
  TextSegmentList &operator=(Objects segments);

  size_t size() const { return mCompact ? mRuns.size() : mObjects.size(); }
  bool empty() const { return size() == 0; }
  void clear();

  // Object access (materialises the runs once).
  std::shared_ptr<TextSegment> &operator[](size_t i) { return Materialised()[i]; }
  const std::shared_ptr<TextSegment> &operator[](size_t i) const { return Materialised()[i]; }
  std::shared_ptr<TextSegment> &back() { return Materialised().back(); }
  iterator begin() { return Materialised().begin(); }
  iterator end() { return Materialised().end(); }
  const_iterator begin() const { return Materialised().begin(); }
  const_iterator end() const { return Materialised().end(); }
  void push_back(std::shared_ptr<TextSegment> segment) {
    Materialised().push_back(std::move(segment));
  }
  void pop_back();

  // Compact filling: replaces the content with runs; objects are the placeholders' objects that
  // the runs' Object fields index.
  void AssignRuns(const std::vector<TextRun> &runs, Objects objects) {
    AssignRuns(runs.data(), runs.size(), std::move(objects));
  }
  void AssignRuns(const TextRun *runs, size_t count, Objects objects);
  // The placeholders' objects of the runs held now.
  void SetRunObjects(Objects objects) { mObjects = std::move(objects); }
  // Drops the last compact run (none: nothing happens).
  void DropLastRun() {
    if (mCompact && !mRuns.empty())
      mRuns.pop_back();
  }
  // The runs while the list holds them compactly; nullptr once it holds objects.
  const std::vector<TextRun> *Runs() const { return mCompact ? &mRuns : nullptr; }
  // Whether the segments exist as objects (only their widths can be stale then).
  bool HasObjects() const { return !mCompact; }

private:
  Objects &Materialised() const;

  mutable std::vector<TextRun> mRuns;
  // Placeholder objects while compact; every segment once materialised.
  mutable Objects mObjects;
  mutable bool mCompact = false;
};

// Per-line attributes that undo carries by reference: the gutter icon.
class TextLineAttributes {
public:
  std::shared_ptr<platform::Picture> Icon;
};
