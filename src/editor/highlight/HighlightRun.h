#pragma once
// What colouring a line produces: styled runs in line order, and the placeholders among them.
// Runs are plain values in vectors that the caller reuses from line to line, so colouring a line
// allocates nothing once the vectors have grown to the longest line's needs.
#include <cstdint>
#include <vector>

// Kinds of run, as the text model numbers them.
enum HighlightRunType : int {
  kRunText = 0,
  kRunSpace = 1,
  kRunTab = 2,
  kRunLineEnd = 3,
  kRunPlaceholder = 4,
};

struct HighlightRun {
  // Characters (code points) from the start of the line.
  int64_t Offset = 0;
  int64_t Length = 0;
  int Type = kRunText;
  uint32_t TextColor = 0;
  // 0 means none.
  uint32_t BackgroundColor = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  // Placeholders only: the label's range (characters from the start of the line) and the fill
  // colour given to the placeholder (0 lets the placeholder pick its own default).
  int64_t LabelOffset = 0;
  int64_t LabelLength = 0;
  uint32_t PlaceholderBackgroundColor = 0;

  friend bool operator==(const HighlightRun &, const HighlightRun &) = default;
};

struct HighlightRuns {
  // Every run in line order, placeholders included.
  std::vector<HighlightRun> Segments;
  // The placeholders again, in line order.
  std::vector<HighlightRun> Placeholders;

  void Clear() {
    Segments.clear();
    Placeholders.clear();
  }
};
