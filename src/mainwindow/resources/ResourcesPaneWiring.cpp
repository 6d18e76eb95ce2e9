// The handlers of the resources pane's controls.
#include <algorithm>
#include <map>
#include <tuple>

#include "dialogs/winAddControl.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/resources/ResourcesPane.h"
#include "mainwindow/shell/ShellSettings.h"
#include "mainwindow/shell/winMain.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Text.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DesktopColorPicker.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MouseCursor.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextField.h"
#include "platform/sys/DesktopAppearance.h"
#include "platform/web/HTMLViewer.h"
#include "resources/ColorText.h"
#include "resources/ResourceCatalogue.h"
#include "tools/winColorGrabber.h"
#include "widgets/QRVGraphicsRoutines.h"
#include "widgets/QRVLibraryListbox.h"
#include "widgets/SimColorSlider.h"

using namespace resources;

namespace {

// The gradients the pane paints, made once for each size and pair of colours: a bar or a row
// is painted again on every frame that shows it, mostly at the size it had.
const platform::Picture &KeptGradient(platform::Color top, platform::Color bottom, int width,
                                      int height) {
  using Key = std::tuple<uint32_t, uint32_t, int, int>;
  // Never destroyed: the pictures' copies on the display must not outlive the display at exit.
  static auto &kept = *new std::map<Key, std::shared_ptr<platform::Picture>>;
  auto rgb = [](const platform::Color &c) {
    return static_cast<uint32_t>(c.Red) << 24 | c.Green << 16 | c.Blue << 8 | c.Alpha;
  };
  const Key key{rgb(top), rgb(bottom), width, height};
  auto found = kept.find(key);
  if (found != kept.end())
    return *found->second;
  // Sizes left behind by resizing are not kept for ever.
  if (kept.size() >= 16)
    kept.clear();
  auto gradient = QRVGraphicsRoutines::DrawVerticalGradient(top, bottom, width, height);
  return *kept.emplace(key, std::move(gradient)).first->second;
}

// The pane's lists paint their own rows: nothing in dark mode, otherwise a grey-blue ground and
// a blue gradient behind the selected row (also asked for the empty rows below the last).
void PaintPaneRow(platform::Graphics &g, bool selected) {
  if (platform::IsDarkAppearance())
    return;
  if (selected) {
    const int width = std::max(1, g.Width()), height = std::max(1, g.Height());
    g.DrawPicture(
        KeptGradient(platform::Color(87, 143, 211), platform::Color(39, 90, 175), width, height), 0,
        0);
    return;
  }
  g.SetDrawingColor(platform::Color(209, 215, 223));
  g.FillRectangle(-1, -1, g.Width() + 1, g.Height() + 1);
}

void PaintRowsOf(platform::ListBox &list) {
  list.PaintCellBackground = [&list](platform::Graphics &g, int row, int) {
    PaintPaneRow(g, row >= 0 && row < list.RowCount() && list.RowSelectedAt(row));
    return true;
  };
}

} // namespace

void InstallResourcesPane() {
  winMain::AddPartWiring([](winMain &w) { w.WireResourcesPane(); });
}

void winMain::WireResourcesPane() {
  Resources = std::make_shared<ResourcesPane>(*this);
  Resources->Wire();
  ToolHooks::Current().ColorTool = Resources;
  LanguageApplied.push_back([this] { Resources->LanguageApplied(); });
}

void ResourcesPane::Wire() {
  // The pane's texts in the window's language (the filters' first row, its messages).
  Localize = [this](const std::string &key, const std::string &fallback) {
    return w_.KQLocalize ? w_.LocalizeString(key, fallback) : fallback;
  };
  ShowAddElement = [] { ShowAddControl(); };
  OpenAddress = [](const std::string &address) { ShellSettings::Current().ShowURL(address); };
  AskToRemoveAsset = [this](const std::string &) { return w_.AskToDeleteItem(); };
  ChooseAssetFile = [this]() -> std::optional<platform::FolderItem> {
    platform::OpenFileDialog dialog;
    platform::FolderItem chosen = dialog.ShowModal(w_);
    if (chosen.IsEmpty())
      return std::nullopt;
    return chosen;
  };
  WireLists();
  WireAssets();
  WireColorTool();
  if (!CataloguesLoadedLater())
    LoadAll();
}

bool &ResourcesPane::CataloguesLoadedLater() {
  static bool later = false;
  return later;
}

void ResourcesPane::WireLists() {
  w_.segToolsPanel->Pressed = [this](int segment) {
    w_.tpanResources->SetSelectedPanelIndex(segment);
  };

  // The toolbox's header bar: a grey gradient, a dark one in dark mode.
  w_.SimActBar7->Paint = [this](platform::Graphics &g, const std::vector<platform::Rect> &) {
    const bool dark = platform::IsDarkAppearance();
    g.DrawPicture(KeptGradient(dark ? platform::Color(0, 0, 0) : platform::Color(200, 200, 200),
                               dark ? platform::Color(80, 80, 80) : platform::Color(240, 240, 240),
                               std::max(1, w_.SimActBar7->Width()),
                               std::max(1, w_.SimActBar7->Height())),
                  0, 0);
  };
  PaintRowsOf(*w_.LbControls);
  PaintRowsOf(*w_.lstLibraries);
  PaintRowsOf(*w_.tvAssets);
  // Rows of one height each: a refill or a new layout of the window measures one row of these
  // lists instead of every one.
  for (platform::ListBox *list : {w_.LbControls.get(), w_.lstLibraries.get(), w_.tvAssets.get(),
                                  w_.lstCSSRules.get(), w_.lstUserColors.get()})
    list->SetFixedRowHeights(true);

  // The toolbox: a double click and Return insert the control with its assets.
  w_.LbControls->DoublePressed = [this](int, int) { InsertSelectedControl(true); };
  w_.LbControls->KeyDown = [this](const std::string &key) {
    auto &list = *w_.LbControls;
    if (!key.empty()) {
      for (int r = 0; r < list.RowCount(); ++r) {
        const std::string text = list.CellTextAt(r, 0);
        if (!text.empty() &&
            platform::EqualsCI(platform::LeftChars(text, 1), platform::LeftChars(key, 1))) {
          list.SetSelectedRowIndex(r);
          break;
        }
      }
    }
    // Return is taken here: the list would otherwise activate the row as well, and insert the
    // control a second time.
    if (key != "\r")
      return false;
    InsertSelectedControl(true);
    return true;
  };
  w_.pmFilters->SelectionChanged = [this] {
    const int row = w_.pmFilters->SelectedRowIndex();
    if (row < 0)
      return;
    const std::string text = w_.pmFilters->RowValueAt(row);
    if (platform::EqualsCI(text, L("ShowAllToolboxItems", "- Show All Toolbox Items -")))
      LoadUserControls();
    else
      LoadUserControls(text);
  };
  w_.cmdControlToolbox_refresh->Pressed = [this] {
    w_.pmFilters->SetSelectedRowIndex(0);
    LoadUserControls();
  };

  WireCSSRules();

  // Clips.
  w_.cmdLoadControls->Pressed = [this] { LoadControls(); };
  w_.QRVLibraryListbox1->DoublePressed = [this](int, int) {
    auto &list = *w_.QRVLibraryListbox1;
    const int row = list.SelectedRowIndex();
    if (row < 0)
      return;
    const std::any &tag = list.RowTagAt(row);
    if (tag.type() != typeid(std::string))
      return;
    auto it = scripts.find(std::any_cast<std::string>(tag));
    if (it != scripts.end())
      InsertIntoEditor(it->second);
  };

  // Libraries: a tick by the user rebuilds the preview and marks the project changed.
  w_.cmdRefreshLibraries->Pressed = [this] { LoadLibraries(); };
  w_.lstLibraries->SetColumnTypeAt(0, platform::ListBox::CellTypes::CheckBox);
  w_.lstLibraries->ContextualPress = [this](int, int) {
    auto menu = LibraryMenu();
    if (menu && menu->Count() > 0)
      menu->PopUp();
  };
  w_.lstLibraries->CellAction = [this](int, int) {
    if (ticking_)
      return;
    LibrariesToProject(); // before the preview is rebuilt from the project's ticks
    if (LibrariesChanged)
      LibrariesChanged();
    Dirty();
  };
}

void ResourcesPane::WireCSSRules() {
  w_.cssHelperPad->Paint = [this](platform::Graphics &g, const std::vector<platform::Rect> &) {
    const int width = w_.cssHelperPad->Width(), height = w_.cssHelperPad->Height();
    g.SetDrawingColor(platform::Color(0xAF, 0xAF, 0xAF));
    g.FillRectangle(0, 0, width, height);
    g.SetDrawingColor(platform::Color(0x64, 0x64, 0x64));
    g.DrawRectangle(0, 0, width, height);
  };
  auto &rules = *w_.lstCSSRules;
  rules.SelectionChanged = [this] {
    const int row = w_.lstCSSRules->SelectedRowIndex();
    if (row >= 0)
      w_.lstCSSRules->SetTooltip(w_.lstCSSRules->CellTextAt(row, 1));
  };
  rules.DoublePressed = [this](int, int) {
    const int row = w_.lstCSSRules->SelectedRowIndex();
    if (row >= 0)
      InsertIntoEditor(w_.lstCSSRules->CellTextAt(row, 0) + ": ");
  };
  rules.ConstructContextualMenu = [](const std::shared_ptr<platform::DesktopMenuItem> &base, int,
                                     int) {
    base->AddMenu(std::make_shared<platform::DesktopMenuItem>("CSS Reference Guide"));
    return false;
  };
  rules.ContextualMenuItemSelected =
      [this](const std::shared_ptr<platform::DesktopMenuItem> &item) {
        const int row = w_.lstCSSRules->SelectedRowIndex();
        if (!item || item->Text() != "CSS Reference Guide" || row < 0)
          return false;
        const std::any &tag = w_.lstCSSRules->RowTagAt(row);
        const std::string address =
            tag.type() == typeid(std::string) ? std::any_cast<std::string>(tag) : std::string();
        if (IsWebAddress(address) && OpenAddress)
          OpenAddress(platform::Trim(address));
        return false;
      };
}

void ResourcesPane::WireAssets() {
  auto &list = *w_.tvAssets;
  list.SetDefaultRowHeight(24); // room for the 20-pixel thumbnails
  list.SelectionChanged = [this] { AssetSelectionChanged(); };
  // Files of any type, pictures and web addresses dropped from other programs.
  list.AcceptFileAndPictureDrops();
  list.DropObject = [this](const std::vector<platform::ListBox::DragItem> &dragged) {
    std::vector<DroppedItem> items;
    for (const auto &d : dragged) {
      DroppedItem item;
      if (d.HasFile)
        item.File = platform::FolderItem(d.FilePath);
      if (d.HasText)
        item.Text = d.Text;
      if (!d.PictureData.empty())
        item.Picture = platform::Picture::FromData(d.PictureData);
      items.push_back(std::move(item));
    }
    DropOnAssets(items);
  };
  // The project keeps its assets in list order.
  list.RowsReordered = [this, previous = std::move(list.RowsReordered)](int from, int to) {
    AssetsToProject();
    if (previous)
      previous(from, to);
  };
  list.DoublePressed = [this](int, int) {
    const int row = w_.tvAssets->SelectedRowIndex();
    InsertIntoEditor("assets/" + (row < 0 ? std::string() : w_.tvAssets->CellTextAt(row, 0)));
  };
  w_.txtAssetName->TextChanged = [this] {
    const int row = w_.tvAssets->SelectedRowIndex();
    if (row < 0 || w_.tvAssets->CellTextAt(row, 0) == w_.txtAssetName->Text())
      return;
    w_.tvAssets->SetCellTextAt(row, 0, w_.txtAssetName->Text());
    AssetsToProject();
    Dirty();
  };
  w_.cmdRemoveAsset->Pressed = [this] {
    const int row = w_.tvAssets->SelectedRowIndex();
    if (row < 0 || !AskToRemoveAsset || !AskToRemoveAsset(w_.tvAssets->CellTextAt(row, 0)))
      return;
    w_.tvAssets->RemoveRowAt(row);
    AssetSelectionChanged();
    AssetsToProject();
    Dirty();
  };
  w_.cmdBrowseforAsset->Pressed = [this] {
    if (!ChooseAssetFile)
      return;
    auto file = ChooseAssetFile();
    if (!file || !file->Exists() || file->IsFolder())
      return;
    std::string bytes = ReadWholeFile(*file);
    auto picture = AssetPicture(bytes, true);
    AddAsset(file->Name(), bytes, picture);
    AssetsToProject();
    Dirty();
  };
  // The well opens with an empty page. Closing the window drops a drop still waiting for its
  // downloads.
  w_.hImageWell->Opening = [this] {
    w_.hImageWell->LoadPage("<html></html>", platform::FolderItem());
  };
  w_.Closed = [this, previous = std::move(w_.Closed)] {
    CancelDrop();
    if (previous)
      previous();
  };
}

void ResourcesPane::WireColorTool() {
  // The colour fields follow one another only while the main window is in front (the colour
  // grabber writes them while its own window is); a window that was never told counts as active.
  auto windowActive = std::make_shared<bool>(true);
  w_.Activated = [windowActive, previous = std::move(w_.Activated)] {
    *windowActive = true;
    if (previous)
      previous();
  };
  w_.Deactivated = [windowActive, previous = std::move(w_.Deactivated)] {
    *windowActive = false;
    if (previous)
      previous();
  };
  IsWindowActive = [windowActive] { return *windowActive; };
  // The tool's own two colour dialogs hand over their colour while they are still in front, before
  // the main window is active again: what they write is carried on all the same.
  auto fromOwnDialog = std::make_shared<bool>(false);
  auto active = [this, fromOwnDialog] {
    return *fromOwnDialog || !IsWindowActive || IsWindowActive();
  };
  auto writeFromOwnDialog = [fromOwnDialog](const std::function<void()> &write) {
    *fromOwnDialog = true;
    platform::ScopeGuard back([&] { *fromOwnDialog = false; });
    write();
  };
  w_.txtColor->TextChanged = [this, active] {
    if (!active())
      return;
    auto color = ParseColorText(w_.txtColor->Text());
    if (!color)
      return;
    ChangedByUser(w_.txtColor.get(), [&] {
      SetSliders(color->Red, color->Green, color->Blue);
      UpdateColorControls(w_.txtColor.get());
    });
  };
  // Return and focus loss apply the field's colour like a change of its text.
  w_.txtColor->KeyDown = [this](const std::string &key) {
    if (key == "\r" && w_.txtColor->TextChanged)
      w_.txtColor->TextChanged();
    return false;
  };
  w_.txtColor->LostFocus = [this] {
    if (w_.txtColor->TextChanged)
      w_.txtColor->TextChanged();
  };
  for (SimColorSlider *slider : {w_.simRed.get(), w_.simGreen.get(), w_.simBlue.get()})
    slider->ValueChange = [this, active, slider](int64_t) {
      if (active())
        ChangedByUser(slider, [&] { UpdateColorControls(slider); });
    };
  struct Field {
    platform::TextField *field;
    SimColorSlider *slider;
  };
  for (Field f : {Field{w_.txtR.get(), w_.simRed.get()}, Field{w_.txtG.get(), w_.simGreen.get()},
                  Field{w_.txtB.get(), w_.simBlue.get()}})
    f.field->TextChanged = [this, active, f] {
      if (!active())
        return;
      const std::string text = f.field->Text();
      const int channel = DecimalChannel(text);
      ChangedByUser(f.field, [&] {
        f.slider->SetValue(channel);
        UpdateColorControls(f.field);
      });
      // The field keeps what is typed (empty, a leading zero) unless it names more than a
      // channel holds: then it shows the 255 it stands for, the caret after it.
      int named = 0;
      for (char c : text)
        if (c >= '0' && c <= '9' && named <= 255)
          named = named * 10 + (c - '0');
      if (channel == 255 && named > 255) {
        f.field->SetText("255");
        f.field->SetSelStart(3);
      }
    };

  w_.cmdAddColorToUserProfile->Pressed = [this] {
    const std::string text = w_.txtColor->Text();
    AddColorToList(text);
    if (!AppendPaletteLine(Folders.Framework, text))
      Message(
          L("ErrorWriting",
            "There was an error writing to this path. Please save the file to a writable path."));
  };
  auto &palette = *w_.lstUserColors;
  palette.SetDefaultRowHeight(24); // room for the 20-pixel swatch and the text at 20
  palette.SelectionChanged = [this] {
    const int row = w_.lstUserColors->SelectedRowIndex();
    if (row < 0)
      return;
    const std::any &tag = w_.lstUserColors->RowTagAt(row);
    const std::string text =
        tag.type() == typeid(std::string) ? std::any_cast<std::string>(tag) : std::string();
    w_.lstUserColors->SetTooltip(text);
    w_.txtColor->SetText(text);
  };
  palette.DoublePressed = [this](int, int) {
    const int row = w_.lstUserColors->SelectedRowIndex();
    if (row < 0)
      return;
    const std::any &tag = w_.lstUserColors->RowTagAt(row);
    if (tag.type() == typeid(std::string))
      InsertIntoEditor(std::any_cast<std::string>(tag));
  };
  palette.PaintCellBackground = [this](platform::Graphics &g, int row, int) {
    const bool selected = row == w_.lstUserColors->SelectedRowIndex();
    PaintPaneRow(g, selected);
    if (row < 0 || row >= w_.lstUserColors->RowCount()) {
      w_.lstUserColors->SetTooltip("");
      return false;
    }
    const std::any &tag = w_.lstUserColors->RowTagAt(row);
    const std::string text =
        tag.type() == typeid(std::string) ? std::any_cast<std::string>(tag) : std::string();
    if (auto c = ParseColorText(platform::Trim(text))) {
      g.SetDrawingColor(platform::Color(static_cast<uint8_t>(c->Red),
                                        static_cast<uint8_t>(c->Green),
                                        static_cast<uint8_t>(c->Blue)));
      g.FillRectangle(5, 3, 20, 20);
    }
    const bool white = selected || platform::IsDarkAppearance();
    g.SetDrawingColor(white ? platform::Color(255, 255, 255) : platform::Color(0, 0, 0));
    g.SetFontSize(11);
    g.DrawText(text, 30, 20);
    return true;
  };

  // The copy canvases: a click copies, a double click inserts.
  auto hexText = [this] { return w_.txtColor->Text(); };
  auto rgbText = [this] { return CSSColor(w_.txtR->Text(), w_.txtG->Text(), w_.txtB->Text()); };
  struct Copy {
    platform::Canvas *canvas;
    std::function<std::string()> text;
    const char *opening;
  };
  for (const Copy &c :
       {Copy{w_.cCopyColorCode.get(), hexText,
             "Single-click to copy to clipboard / Double-click to insert (HEX Code)"},
        Copy{w_.cCopyColorCode1.get(), rgbText,
             "Single-click to copy to clipboard / Double-click to insert (RGB Code)"}}) {
    c.canvas->SetTooltip(L("SingleCopyDoubleInsert", c.opening));
    c.canvas->SetMouseCursor(platform::MouseCursors::FingerPointer);
    c.canvas->MouseDown = [text = c.text](int, int) {
      platform::Clipboard::SetText(text());
      return true;
    };
    c.canvas->MouseUp = [this, canvas = c.canvas](int, int) {
      canvas->SetTooltip(L("ColorCopiedtoClipboard", "Color copied to clipboard."));
    };
    c.canvas->MouseExit = [this, canvas = c.canvas] {
      canvas->SetTooltip(L("SingleCopyDoubleInsert",
                           "Single-click to copy to clipboard / Double-click to insert"));
    };
    c.canvas->DoublePressed = [this, text = c.text](int, int) { InsertIntoEditor(text()); };
  }
  w_.cPicker->SetMouseCursor(platform::MouseCursors::FingerPointer);
  w_.cColorWheel1->SetMouseCursor(platform::MouseCursors::FingerPointer);
  // A press on the swatch: the system colour dialog, starting with black, over the main window.
  w_.cPicker->MouseDown = [this, writeFromOwnDialog](int, int) {
    if (!swatchChooser_) {
      swatchChooser_ = std::make_shared<platform::DesktopColorPicker>();
      swatchChooser_->SetOwnerWindow(&w_);
      swatchChooser_->SetTitle("Color Picker");
      swatchChooser_->ColorSelected = [this, writeFromOwnDialog](const platform::Color &c) {
        writeFromOwnDialog([&] { w_.txtColor->SetText(FormatColorText(c.Red, c.Green, c.Blue)); });
      };
    }
    swatchChooser_->SetSelectedColor(platform::Color(0, 0, 0));
    swatchChooser_->Show();
    return false;
  };
  // A press on the wheel: the window's picker with the sliders' colour, at the window's centre.
  if (w_.ColorPicker1)
    w_.ColorPicker1->ColorSelected = [this, writeFromOwnDialog](const platform::Color &c) {
      writeFromOwnDialog([&] {
        w_.txtR->SetText(std::to_string(c.Red));
        w_.txtG->SetText(std::to_string(c.Green));
        w_.txtB->SetText(std::to_string(c.Blue));
      });
    };
  w_.cColorWheel1->MouseDown = [this](int, int) {
    if (!w_.ColorPicker1)
      return false;
    w_.ColorPicker1->Show(platform::Color(static_cast<uint8_t>(w_.simRed->Value()),
                                          static_cast<uint8_t>(w_.simGreen->Value()),
                                          static_cast<uint8_t>(w_.simBlue->Value())),
                          "Choose a color", w_.Left() + w_.Width() / 2, w_.Top() + w_.Height() / 2,
                          230, 415);
    return false;
  };
  w_.cColorGrabber->SetVisible(false);
  w_.cColorGrabber->MouseDown = [](int, int) {
    ShowColorGrabber();
    return false;
  };

  // The opening colour.
  w_.txtColor->SetText("#0000FF");
  SetSliders(0, 0, 255);
  for (platform::TextField *f : {w_.txtR.get(), w_.txtG.get(), w_.txtB.get()})
    f->SetText("255");
  DrawSwatch(0, 0, 255, 0);
}
