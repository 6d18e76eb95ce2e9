/*
 * Adds a range by walking the stored ones and merging, trimming, splitting or dropping those it
 * overlaps, then appends the new range last. Stored ranges never overlap each other, so growing
 * the new one over an absorbed range cannot reach a range already passed.
 */
#include "editor/control/CharSelectionManager.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

std::shared_ptr<CharSelection>
CharSelectionManager::AddSelection(const std::shared_ptr<CharSelection> &n) {
  if (!n)
    throw platform::NilObjectException("AddSelection was given no range.");
  if (n->Length() == 0)
    return nullptr;
  // The end is read afresh: pieces split off during the walk are visited too.
  for (size_t i = 0; i < mSelections.size();) {
    auto c = mSelections[i];
    int64_t m = c->OverlapsSelection(*n);
    if (m == 0) {
      ++i;
      continue;
    }
    if (c->SelectionColor == n->SelectionColor) {
      n->StartLine = std::min(n->StartLine, c->StartLine);
      n->EndLine = std::max(n->EndLine, c->EndLine);
      // The joint end is taken first, because moving the offset also moves what EndOffset()
      // returns.
      int64_t end = std::max(n->EndOffset(), c->EndOffset());
      n->SetOffset(std::min(n->Offset(), c->Offset()));
      n->SetLength(end - n->Offset());
      mSelections.erase(mSelections.begin() + long(i));
      continue;
    }
    if (m == 1 || m == 5) {
      // The tail is cut at the new range's start, not its end; the walk reaches it later and trims
      // or drops it. Red 10-30 under blue 15-20 gives 10-15 and 15-30, then 20-30.
      auto p = std::make_shared<CharSelection>(n->Offset(), c->EndOffset() - n->Offset(),
                                               n->StartLine, c->EndLine, c->SelectionColor);
      p->LosesFocus = c->LosesFocus;
      p->Rounded = c->Rounded;
      mSelections.push_back(p);
      c->SetLength(n->Offset() - c->Offset());
      c->EndLine = n->StartLine;
      ++i;
    } else if (m == 4) {
      // Length before offset, since EndOffset() depends on both.
      c->SetLength(c->EndOffset() - n->EndOffset());
      c->SetOffset(n->EndOffset());
      c->StartLine = n->EndLine;
      ++i;
    } else {
      mSelections.erase(mSelections.begin() + long(i));
    }
  }
  mSelections.push_back(n);
  mSelectioncount = int64_t(mSelections.size());
  return n;
}

void CharSelectionManager::Clear() {
  mSelections.clear();
  mSelectioncount = 0;
}

std::vector<std::shared_ptr<CharSelection>>
CharSelectionManager::SelectionsForLine(int64_t line) const {
  std::vector<std::shared_ptr<CharSelection>> result;
  for (const auto &s : mSelections)
    if (s->IsLineIndexInRange(line))
      result.push_back(s);
  return result;
}
