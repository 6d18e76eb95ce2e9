#pragma once
// A one-column grouped catalogue: header rows naming a group, spacer rows, and item rows of a
// small picture and a text. It paints its rows itself (a grey-blue ground, a blue bar behind the
// selected item), lets only item rows stay selected, keeps its items in the order they were
// added, and tells its owner the text of each newly selected item. A row's kind is told by its
// tag alone: ">" and the header text, "<>" for a spacer, the item's text for an item.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/gui/ListBox.h"

namespace platform {
class Graphics;
class Picture;
} // namespace platform

class QRVLibraryListbox : public platform::ListBox {
public:
  using PicturePtr = std::shared_ptr<platform::Picture>;

  QRVLibraryListbox();
  std::string ClassName() const override { return "QRVLibraryListbox"; }

  void AddHeader(const std::string &text);
  void AddBlankLine();
  // A nil picture leaves the icon area empty.
  void AddItem(const PicturePtr &picture, const std::string &text);
  // The text of the (index + 1)-th item added; OutOfBoundsException outside.
  std::string List(int64_t index) const;
  // Position in the items of the selected item; -1 when the selected row is none of them.
  int64_t SelectedIndex = 0;
  int64_t PreviousIndex() const { return mPreviousIndex; }

  // Emptying the list forgets its items too, so that SelectedIndex and List never name an item
  // of an earlier filling.
  void RemoveAllRows();
  void RemoveRowAt(int index);

  std::function<void()> Open;
  std::function<void(const std::string &text)> Change;

  // The cells as the list asks for them: g covers one cell, its origin the cell's top left. The
  // background answers true where it painted (the bright appearance), so the toolkit's selection
  // does not cover the bar; the text answers true, the cells' own texts being empty.
  bool Event_PaintCellBackground(platform::Graphics &g, int row, int column);
  bool Event_PaintCellText(platform::Graphics &g, int row, int column, int x, int y);

  static constexpr platform::Color Ground{0xD1, 0xD7, 0xDF};
  static constexpr platform::Color HeaderText{0x51, 0x5F, 0x6E};
  static constexpr platform::Color BarBottom{0x57, 0x8F, 0xD3}; // reached just past the bar
  static constexpr platform::Color BarTop{0x27, 0x5A, 0xAF};

  // Groups at once, each a header and its items with one picture for all: the rows, tags and
  // items of AddHeader and AddItem called one by one, in a single filling of the list rather than
  // one per row (the clips loader refills it with dozens of rows). An item row shows its entry of
  // Shown where there is one (its cell text), else its item text.
  struct Group {
    std::string Header;
    std::vector<std::string> Items;
    std::vector<std::string> Shown;
    PicturePtr Picture;
  };
  void AddGroups(const std::vector<Group> &groups);

protected:
  virtual void Event_Opening();
  virtual bool Event_CellPressed(int row, int column, int x, int y);
  virtual void Event_SelectionChanged();

private:
  enum class Kind { Header, Spacer, Item };
  std::string TagText(int row) const; // OutOfBoundsException for no row
  static Kind KindOf(const std::string &tag);
  bool IsSelectedItem(int row) const;
  void RestoreSelection();
  void DrawPictureInto(platform::Graphics &target, const PicturePtr &picture, bool stretch,
                       bool fill);

  std::optional<std::map<int64_t, PicturePtr>> PicDict; // made when the list opens
  PicturePtr SelectedBar;
  int64_t mPreviousIndex = -1;
  std::vector<std::string> Items;
  std::vector<int64_t> ItemsIndex;
};
