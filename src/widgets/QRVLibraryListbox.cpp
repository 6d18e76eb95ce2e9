/*
 * Keeps a registry of items beside the rows of the base list and paints and guards those rows by
 * it. Items and ItemsIndex run in parallel, entry i holding the text and the row of the i-th item,
 * while PicDict maps a row to its picture; whatever adds or removes rows has to keep the three in
 * step. Presses and selection changes both end in mPreviousIndex, the item row that the selection
 * falls back to when a header, a spacer or nothing is chosen.
 */
#include "widgets/QRVLibraryListbox.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "widgets/QRVGraphicsRoutines.h"

QRVLibraryListbox::QRVLibraryListbox() {
  // The list keeps these base events for itself; the owner hears Open and Change.
  platform::DesktopUIControl::Opening = [this] { Event_Opening(); };
  platform::ListBox::CellPressed = [this](int row, int column, int x, int y) {
    return Event_CellPressed(row, column, x, y);
  };
  platform::ListBox::SelectionChanged = [this] { Event_SelectionChanged(); };
  platform::ListBox::PaintCellBackground = [this](auto &g, int r, int c) {
    return Event_PaintCellBackground(g, r, c);
  };
  platform::ListBox::PaintCellText = [this](auto &g, int r, int c, int x, int y) {
    return Event_PaintCellText(g, r, c, x, y);
  };
}

void QRVLibraryListbox::AddHeader(const std::string &text) {
  AddRow("");
  SetRowTagAt(LastRowIndex(), std::string(">") + text);
}

void QRVLibraryListbox::AddBlankLine() {
  AddRow("");
  SetRowTagAt(LastRowIndex(), std::string("<>"));
}

void QRVLibraryListbox::AddItem(const PicturePtr &picture, const std::string &text) {
  AddRow("");
  SetRowTagAt(LastRowIndex(), text);
  // Made here as well as on opening, since items may come first. A nil picture is stored too,
  // because the painter draws no text for a row without an entry.
  if (!PicDict)
    PicDict.emplace();
  (*PicDict)[LastRowIndex()] = picture;
  Items.push_back(text);
  ItemsIndex.push_back(LastRowIndex());
}

void QRVLibraryListbox::AddGroups(const std::vector<Group> &groups) {
  // Taken before the rows go in: with 2 rows present, a group of two items gets its header tag on
  // row 2 and its items on rows 3 and 4.
  int row = RowCount();
  std::vector<std::vector<std::string>> rows;
  for (const Group &group : groups) {
    rows.push_back({""});
    for (size_t i = 0; i < group.Items.size(); ++i)
      rows.push_back({i < group.Shown.size() ? group.Shown[i] : std::string()});
  }
  AddRows(rows);
  for (const Group &group : groups) {
    SetRowTagAt(row++, std::string(">") + group.Header);
    for (const std::string &text : group.Items) {
      SetRowTagAt(row, text);
      if (!PicDict)
        PicDict.emplace();
      (*PicDict)[row] = group.Picture;
      Items.push_back(text);
      ItemsIndex.push_back(row++);
    }
  }
}

std::string QRVLibraryListbox::List(int64_t index) const {
  if (index < 0 || index >= int64_t(Items.size()))
    throw platform::OutOfBoundsException("QRVLibraryListbox.List: index " + std::to_string(index) +
                                         " of " + std::to_string(Items.size()));
  return Items[size_t(index)];
}

void QRVLibraryListbox::RemoveAllRows() {
  Items.clear();
  ItemsIndex.clear();
  if (PicDict)
    PicDict->clear();
  // Reset before the base list empties itself, so that a selection event raised on the way finds
  // no old row to go back to.
  mPreviousIndex = -1;
  SelectedIndex = 0;
  platform::ListBox::RemoveAllRows();
}

void QRVLibraryListbox::RemoveRowAt(int index) {
  // Goes first: if the base list throws for a bad row, the registry is still unchanged.
  platform::ListBox::RemoveRowAt(index);
  // The rows below move up by one; the registry follows them.
  for (size_t i = ItemsIndex.size(); i-- > 0;) {
    // Going from the last entry to the first, an erasure shifts only entries already handled.
    // Removing row 1 from the item rows 1 and 2 leaves one entry, 1.
    if (ItemsIndex[i] == index) {
      ItemsIndex.erase(ItemsIndex.begin() + long(i));
      Items.erase(Items.begin() + long(i));
    } else if (ItemsIndex[i] > index) {
      --ItemsIndex[i];
    }
  }
  if (PicDict) {
    std::map<int64_t, PicturePtr> moved;
    for (auto &[row, pic] : *PicDict)
      if (row != index)
        moved[row > index ? row - 1 : row] = pic;
    PicDict->swap(moved);
  }
  if (mPreviousIndex == index)
    mPreviousIndex = -1;
  else if (mPreviousIndex > index)
    --mPreviousIndex;
  int selected = SelectedRowIndex();
  if (selected >= 0) {
    auto at = std::find(ItemsIndex.begin(), ItemsIndex.end(), selected);
    SelectedIndex = at == ItemsIndex.end() ? -1 : int64_t(at - ItemsIndex.begin());
  }
}

// A tag of any other type reads as empty text, which KindOf takes for an item.
std::string QRVLibraryListbox::TagText(int row) const {
  const std::any &tag = RowTagAt(row);
  if (auto *s = std::any_cast<std::string>(&tag))
    return *s;
  if (auto *c = std::any_cast<const char *>(&tag))
    return *c;
  return {};
}

// The spacer's tag has to match as a whole, the header's by its first character: "<>x" is an item,
// ">x" a header.
QRVLibraryListbox::Kind QRVLibraryListbox::KindOf(const std::string &tag) {
  if (!tag.empty() && tag[0] == '>')
    return Kind::Header;
  if (tag == "<>")
    return Kind::Spacer;
  return Kind::Item;
}

bool QRVLibraryListbox::IsSelectedItem(int row) const {
  return row == SelectedRowIndex() && KindOf(TagText(row)) == Kind::Item;
}

void QRVLibraryListbox::Event_Opening() {
  // Items added before the window opened keep their pictures.
  if (!PicDict)
    PicDict.emplace();
  // A list of no width has no bar to show.
  if (Width() > 0)
    SelectedBar = QRVGraphicsRoutines::DrawVerticalGradient(BarBottom, BarTop, Width(), 20);
  SetAllowFocusRing(false);
  // The same 20 as the height of the bar, which so fills a row exactly. Open runs last and can
  // still change these settings.
  SetDefaultRowHeight(20);
  if (Open)
    Open();
}

bool QRVLibraryListbox::Event_PaintCellBackground(platform::Graphics &g, int row, int) {
  // The dark list keeps the toolkit's own ground and selection.
  if (platform::IsDarkAppearance())
    return false;
  // The toolkit also asks for rows below the last one. The count is tested first because TagText
  // throws for them.
  if (row < RowCount() && IsSelectedItem(row)) {
    if (SelectedBar)
      g.DrawPicture(*SelectedBar, 0, 0);
  } else {
    g.SetDrawingColor(Ground);
    // Begun at -1 and one larger than the cell, the rectangle ends just on the right and bottom
    // edges.
    g.FillRectangle(-1, -1, g.Width() + 1, g.Height() + 1);
  }
  return true;
}

bool QRVLibraryListbox::Event_PaintCellText(platform::Graphics &g, int row, int column, int, int) {
  std::string tag = TagText(row);
  Event_PaintCellBackground(g, row, column);
  bool dark = platform::IsDarkAppearance();
  g.SetFontName("System");
  if (KindOf(tag) == Kind::Header) {
    g.SetFontSize(13);
    g.SetBold(true);
    g.SetDrawingColor(HeaderText);
    g.DrawText(platform::MidChars(tag, 1), 5, 14);
    return true;
  }
  g.SetFontSize(12);
  g.SetBold(false);
  if (!dark)
    g.SetDrawingColor(row == SelectedRowIndex() ? platform::Color(255, 255, 255)
                                                : platform::Color(0, 0, 0));
  auto icon = std::make_shared<platform::Picture>(16, 16);
  // Rows that AddItem did not make (every spacer) show their ground only.
  if (!PicDict || !PicDict->count(row))
    return true;
  DrawPictureInto(icon->Graphics(), PicDict->at(row), true, true);
  g.DrawPicture(*icon, 15, 2);
  const std::string shown = CellTextAt(row, 0).empty() ? tag : CellTextAt(row, 0);
  // A name too long for the row is set smaller, down to 10 points, rather than cut at its end.
  const double room = g.Width() - (16 + 22) - 2;
  // Room is the cell less 38 for the start of the text and 2 at the right: 130 of 170. The size
  // drops by halves, at most four times, and stays at 10 even if the name is still too long.
  for (double size = 12; size > 10 && g.TextWidth(shown) > room;)
    g.SetFontSize(size -= 0.5);
  g.DrawText(shown, 16 + 22, 14);
  return true;
}

void QRVLibraryListbox::DrawPictureInto(platform::Graphics &target, const PicturePtr &picture,
                                        bool stretch, bool fill) {
  if (!picture)
    return;
  if (stretch && fill) {
    target.DrawPicture(*picture, 0, 0, target.Width(), target.Height(), 0, 0, picture->Width(),
                       picture->Height());
    return;
  }
  // Not asked for by the list: the picture at its own size.
  target.DrawPicture(*picture, 0, 0);
}

// The false answer lets the press go on to the toolkit, whose own selecting then arrives in
// Event_SelectionChanged. A header is therefore turned away there as well, not just here.
bool QRVLibraryListbox::Event_CellPressed(int row, int, int, int) {
  if (row >= 0 && row < RowCount() && KindOf(TagText(row)) == Kind::Item)
    mPreviousIndex = row;
  else
    RestoreSelection();
  return false;
}

void QRVLibraryListbox::RestoreSelection() {
  // A row that is gone (the owner removed rows through the base list) selects nothing.
  int64_t row = mPreviousIndex < RowCount() ? mPreviousIndex : -1;
  SetSelectedRowIndex(int(row));
}

void QRVLibraryListbox::Event_SelectionChanged() {
  int row = SelectedRowIndex();
  std::string tag;
  try {
    // With nothing selected the row is -1, TagText throws, and the last item is selected again.
    tag = TagText(row);
  } catch (const platform::OutOfBoundsException &) {
    RestoreSelection();
    return;
  }
  if (KindOf(tag) != Kind::Item) {
    RestoreSelection();
    return;
  }
  // Both positions are set before Change runs, so the owner can call List(SelectedIndex) from it.
  // The tag is a copy and survives a refill of the list made there.
  mPreviousIndex = row;
  auto at = std::find(ItemsIndex.begin(), ItemsIndex.end(), row);
  SelectedIndex = at == ItemsIndex.end() ? -1 : int64_t(at - ItemsIndex.begin());
  if (Change)
    Change(tag);
}
