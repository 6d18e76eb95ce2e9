// Bookmarks, line icons and dirty-line marks, and the folding and symbol commands.
#include "editor/control/CodeEditField.h"
#include "editor/highlight/DocumentSymbol.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"

// The number is not checked against the line count, and adding it twice leaves one bookmark.
void CodeEditField::AddBookmark(int64_t lineIndex) {
  mBookmarktable.insert(lineIndex);
  InvalidateLine(lineIndex);
  Redraw(false);
}

// Clearing a line that has no bookmark returns before any repaint is requested.
void CodeEditField::ClearBookmark(int64_t lineIndex) {
  if (mBookmarktable.erase(lineIndex) == 0)
    return;
  InvalidateLine(lineIndex);
  Redraw(false);
}

void CodeEditField::ClearBookmarks() {
  mBookmarktable.clear();
  InvalidateAllLines();
  Redraw(false);
}

bool CodeEditField::LineHasBookmark(int64_t lineIndex) {
  return mBookmarktable.count(lineIndex) != 0;
}

std::vector<int64_t> CodeEditField::BookmarkList() {
  return {mBookmarktable.begin(), mBookmarktable.end()}; // the set keeps them ascending
}

// Null means either that the line does not exist or that it has no icon.
std::shared_ptr<platform::Picture> CodeEditField::LineIcon(int64_t lineIndex) {
  auto line = lines()->getLine(lineIndex);
  return line ? line->icon() : nullptr;
}

void CodeEditField::SetLineIcon(int64_t lineIndex, std::shared_ptr<platform::Picture> icon) {
  auto line = lines()->getLine(lineIndex);
  if (!line)
    return;
  line->Seticon(std::move(icon));
  InvalidateLine(lineIndex);
  Redraw(false);
}

void CodeEditField::ClearLineIcons() {
  auto table = lines();
  // Only lines that already have an object are touched; the others have no icon to clear.
  for (int64_t i = 0; i < table->Count(); ++i)
    if (table->HasLineObject(i))
      table->lineObject(i)->Seticon(nullptr);
  InvalidateAllLines();
}

void CodeEditField::FoldAllLines() {
  if (mEnablelinefoldings)
    lines()->foldAll();
}

// The caret may be anywhere in the block, as the line that opens it is looked up first. Since the
// fold is toggled, a second call opens it again.
void CodeEditField::FoldBlockAtCaretPos() {
  if (!mEnablelinefoldings)
    return;
  int64_t opener = OpeningBlockLineForLine(mCaretline);
  if (opener >= 0)
    ToggleLineFold(opener);
}

// No value means that no symbols have been seen yet, whereas an empty list means that there are
// none now.
std::optional<std::vector<std::shared_ptr<DocumentSymbol>>> CodeEditField::DocumentSymbols() {
  if (!mSymbolsSeen)
    return std::nullopt;
  std::vector<std::shared_ptr<DocumentSymbol>> list;
  for (const auto &line : mCurrentDocumentSymbols) {
    if (!line->LineSymbols)
      continue;
    // Symbols store offsets within their line, so the list gets new objects with offsets from the
    // start of the text: a symbol at 0 in a line starting at 25 is listed at 25.
    for (const auto &[name, symbol] : *line->LineSymbols)
      list.push_back(std::make_shared<DocumentSymbol>(symbol->Name, line->Offset() + symbol->Offset,
                                                      symbol->Type));
  }
  return list;
}

std::shared_ptr<DocumentSymbol> CodeEditField::CaretSymbol() {
  return SymbolAtLine(mCaretline);
}
