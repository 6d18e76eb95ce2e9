// The views list, its name and type fields, its buttons, contextual menu and drops, and the
// code-part tabs that choose which part of the selected view the editor shows.
#include <algorithm>

#include "app/Pictures.h"
#include "canvas/CanvasObject.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "canvas/QRVAdvancedCanvasExtensions.h"
#include "editor/control/CodeEditField.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/highlight/HighlightDefinition.h"
#include "mainwindow/shell/winMain.h"
#include "mainwindow/views/ViewsPane.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Text.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/TextField.h"
#include "widgets/QRVGraphicsRoutines.h"

using namespace platform;

namespace {

// The selected view and its parts as the tool windows reach them.
class PaneViewParts : public MainViewParts {
public:
  explicit PaneViewParts(std::weak_ptr<ViewsPane> pane) : pane_(std::move(pane)) {}
  std::string SelectedViewName() const override {
    auto p = pane_.lock();
    return p ? p->SelectedViewName() : std::string();
  }
  std::string CodeTypeFlag() const override {
    auto p = pane_.lock();
    return p ? p->CodeTypeFlag : std::string();
  }
  std::optional<std::string> ViewPart(const std::string &key) const override {
    auto p = pane_.lock();
    if (!p)
      return std::nullopt;
    return p->ViewPartText(key);
  }
  void SetViewPart(const std::string &key, const std::string &text) override {
    if (auto p = pane_.lock())
      p->SetViewPartText(key, text);
  }
  std::string EditorText() const override {
    auto p = pane_.lock();
    return p ? p->EditorText() : std::string();
  }
  void SetEditorText(const std::string &text) override {
    if (auto p = pane_.lock())
      p->SetEditorText(text);
  }
  void SetDirty() override {
    if (auto p = pane_.lock())
      p->SetDirty();
  }

private:
  std::weak_ptr<ViewsPane> pane_;
};

} // namespace

std::shared_ptr<ViewsPane> ViewsPane::Attach(winMain &window, ProjectViews &views,
                                             bool followResize) {
  auto pane = std::make_shared<ViewsPane>(window, views);
  pane->Bind(followResize);
  return pane;
}

ViewsPane::ViewsPane(winMain &window, ProjectViews &views)
    : w_(window), views_(views), ops_(views) {}

std::string ViewsPane::L(const std::string &key, const std::string &fallback) const {
  return LocalizeString ? LocalizeString(key, fallback) : fallback;
}

void ViewsPane::Message(const std::string &key, const std::string &fallback) const {
  MessageBox(L(key, fallback));
}

std::shared_ptr<MainViewParts> ViewsPane::ViewParts() {
  return std::make_shared<PaneViewParts>(weak_from_this());
}

std::string ViewsPane::SelectedViewName() const {
  int row = views_.SelectedIndex();
  return row < 0 ? std::string() : views_.lstViews[row].Name;
}

std::optional<std::string> ViewsPane::ViewPartText(const std::string &key) const {
  auto it = views_.UserViews.find(key);
  if (it == views_.UserViews.end())
    return std::nullopt;
  return it->second;
}

void ViewsPane::SetViewPartText(const std::string &key, const std::string &text) {
  views_.UserViews[key] = text;
}

std::string ViewsPane::EditorText() const {
  return w_.txtCode->Text();
}

void ViewsPane::SetEditorText(const std::string &text) {
  w_.txtCode->SetText(text);
}

void ViewsPane::SetDirty() {
  if (views_.Changed)
    views_.Changed();
}

void ViewsPane::Bind(bool followResize) {
  std::weak_ptr<ViewsPane> weak = weak_from_this();
  auto with = [this](auto f) { return Handler(f); };
  // The model tells of every change of selection, the program's own included.
  Chain(views_.SelectionChanged, [](ViewsPane &p) { p.lstViews_SelectionChanged(); });
  if (!views_.ShowLocalizedMessage)
    views_.ShowLocalizedMessage =
        with([](ViewsPane &p, const std::string &key, const std::string &fallback) {
          p.Message(key, fallback);
        });

  auto &list = *w_.lstViews;
  // One line per row, as in the element and function lists: the toolkit need not measure each
  // row (a project of a thousand views appends one row per view while it opens).
  for (ListBox *rows : {w_.lstViews.get(), w_.lbObjects.get(), w_.lstMethodsAll.get()})
    rows->SetFixedRowHeights(true);
  Chain(list.SelectionChanged, [](ViewsPane &p) {
    if (!p.syncingList_)
      p.views_.SetSelectedIndex(p.w_.lstViews->SelectedRowIndex());
  });
  list.PaintCellBackground = with([](ViewsPane &p, Graphics &g, int row, int column) {
    return p.lstViews_PaintCellBackground(g, row, column);
  });
  list.PaintCellText = with([](ViewsPane &p, Graphics &g, int row, int, int x, int y) {
    if (row < 0 || row >= static_cast<int>(p.views_.lstViews.size()))
      return false;
    const ViewRow &r = p.views_.lstViews[row];
    return p.PaintRowPicture(*p.w_.lstViews, row, g, r.Picture, r.Name, x, y);
  });
  list.ConstructContextualMenu =
      with([](ViewsPane &p, const std::shared_ptr<DesktopMenuItem> &base, int, int) {
        return p.lstViews_ConstructContextualMenu(base);
      });
  list.ContextualMenuItemSelected =
      with([](ViewsPane &p, const std::shared_ptr<DesktopMenuItem> &item) {
        return p.lstViews_ContextualMenuItemSelected(item);
      });
  Chain(list.FilesDropped,
        [](ViewsPane &p, const std::vector<FolderItem> &files) { p.lstViews_DropObject(files); });
  Chain(list.RowsReordered,
        [](ViewsPane &p, int from, int to) { p.lstViews_RowsReordered(from, to); });
  Chain(w_.cmdAddNewView->Pressed, [](ViewsPane &p) { p.cmdAddNewView_Pressed(); });
  Chain(w_.cmdRemoveView->Pressed, [](ViewsPane &p) { p.cmdRemoveView_Pressed(); });
  Chain(w_.txtViewName->KeyUp,
        [](ViewsPane &p, const std::string &key) { p.txtViewName_KeyUp(key); });
  Chain(w_.pmViewType->SelectionChanged, [](ViewsPane &p) { p.pmViewType_SelectionChanged(); });
  Chain(w_.pmViewType->Opening, [](ViewsPane &p) { p.w_.pmViewType->SetHeight(26); });

  Chain(w_.CodeView->ObjectSelected, [](ViewsPane &p, const std::shared_ptr<CanvasObject> &tab) {
    p.CodeView_ObjectSelected(tab);
  });
  Chain(w_.txtCode->TextChanged, [](ViewsPane &p) { p.txtCode_TextChanged(); });
  Chain(w_.txtCode->KeyUp, [](ViewsPane &p, const std::string &key) { p.txtCode_KeyUp(key); });

  BindInspector();
  // The tabs follow the strip's width: the first step of the window's resize handling.
  if (followResize)
    w_.Resized = [weak, then = w_.Resized] {
      if (auto p = weak.lock())
        p->ResetCodeViewTabPanel();
      if (then)
        then();
    };

  LoadViewTypes(*w_.pmViewType);
  ReDrawCodeView();
  lstViews_Opening();
}

void ViewsPane::SyncRows() {
  auto &list = *w_.lstViews;
  int shown = list.RowCount(), rows = static_cast<int>(views_.lstViews.size());
  int same = 0;
  while (same < shown && same < rows && list.CellTextAt(same, 0) == views_.lstViews[same].Name)
    ++same;
  if (same == shown && same == rows)
    return;
  auto restore = ScopeGuard([this, was = syncingList_] { syncingList_ = was; });
  syncingList_ = true;
  // Rows are mostly appended (a new view, an import): the list keeps the ones it shows.
  if (same < shown) {
    list.RemoveAllRows();
    same = 0;
  }
  std::vector<std::vector<std::string>> tail;
  for (int i = same; i < rows; ++i)
    tail.push_back({views_.lstViews[i].Name});
  list.AddRows(tail);
}

void ViewsPane::lstViews_Opening() {
  w_.lstViews->AcceptFileDrop();
  if (views_.SelectedIndex() < 0)
    ShowNoView();
}

void ViewsPane::ShowNoView() {
  CodeTypeFlag.clear();
  w_.lbObjects->RemoveAllRows();
  w_.lstProperties->RemoveAllRows();
  w_.lstMethods->RemoveAllRows();
  w_.lstMethodsAll->RemoveAllRows();
  functionsShown_ = false;
  if (EnableToolbox)
    EnableToolbox(false);
  w_.cmdRemoveView->SetEnabled(false);
  w_.cEditorHolder->SetVisible(false);
  w_.clogo->SetVisible(true);
  if (w_.pmViewType->RowCount() > 0)
    w_.pmViewType->SetSelectedRowIndex(0);
  w_.txtViewName->SetText("");
  w_.pmViewType->SetEnabled(false);
  w_.txtViewName->SetEnabled(false);
  {
    loadingPart_ = true;
    w_.txtCode->SetText("");
    loadingPart_ = false;
  }
  SelectTab(0, false);
  w_.CodeView->SetEnabled(false);
}

void ViewsPane::lstViews_SelectionChanged() {
  SyncRows();
  int row = views_.SelectedIndex();
  if (w_.lstViews->SelectedRowIndex() != row) {
    auto restore = ScopeGuard([this, was = syncingList_] { syncingList_ = was; });
    syncingList_ = true;
    w_.lstViews->SetSelectedRowIndex(row);
  }
  if (row < 0) {
    ShowNoView();
    return;
  }
  const std::string name = views_.lstViews[row].Name;
  w_.cEditorHolder->SetVisible(true);
  w_.clogo->SetVisible(false);
  if (EnableToolbox)
    EnableToolbox(true);
  w_.cmdRemoveView->SetEnabled(true);
  w_.txtViewName->SetText(name);
  {
    // Showing the view's own type is no change of its type.
    showingType_ = true;
    auto type = views_.UserViews.find(name + "_Type");
    std::string t = type == views_.UserViews.end() ? std::string() : type->second;
    int pick = -1;
    for (int i = 0; i < w_.pmViewType->RowCount(); ++i)
      if (EqualsCI(w_.pmViewType->RowValueAt(i), t))
        pick = i;
    if (pick >= 0)
      w_.pmViewType->SetSelectedRowIndex(pick);
    showingType_ = false;
  }
  w_.pmViewType->SetEnabled(true);
  w_.txtViewName->SetEnabled(true);
  w_.CodeView->SetEnabled(true);
  w_.lbObjects->RemoveAllRows();
  w_.cEditorParent->SetVisible(true);
  // The first tab: the view opens on its markup, whatever part the last one showed. Choosing the
  // tab refills the element and function lists.
  SelectTab(0, true);
}

bool ViewsPane::PaintRowPicture(const ListBox &list, int row, Graphics &g,
                                const std::shared_ptr<Picture> &picture, const std::string &text,
                                int x, int y) {
  int textX = x;
  // A row given a picture of its own (an element just inserted from the toolbox) has it drawn
  // by the list, before the text's place.
  if (picture && picture->Width() > 0 && picture->Height() > 0 && !list.RowPictureAt(row)) {
    double side = std::min(20.0, static_cast<double>(g.Height() - 4));
    double scale = side / std::max(picture->Width(), picture->Height());
    double pw = picture->Width() * scale, ph = picture->Height() * scale;
    g.DrawPicture(*picture, x, (g.Height() - ph) / 2, pw, ph);
    textX = x + static_cast<int>(side) + 4;
  }
  // The selected row's gradient (light appearance) is a dark blue: dark text is hard to read on
  // it.
  const bool onBlue = row == list.SelectedRowIndex() && !IsDarkAppearance();
  g.SetDrawingColor(onBlue ? Color(255, 255, 255) : SystemTextColor());
  g.DrawText(text, textX, y);
  return true;
}

namespace {

bool PaintSidePanelRow(Graphics &g, bool selected) {
  if (IsDarkAppearance())
    return true;
  if (selected) {
    auto pic = QRVGraphicsRoutines::DrawVerticalGradient(
        Color(87, 143, 211), Color(39, 90, 175), std::max(1, g.Width()), std::max(1, g.Height()));
    g.DrawPicture(*pic, 0, 0);
  } else {
    g.SetDrawingColor(Color(209, 215, 223));
    g.FillRectangle(-1, -1, g.Width() + 1, g.Height() + 1);
  }
  return true;
}

} // namespace

bool ViewsPane::PaintListRow(const ListBox &list, Graphics &g, int row) {
  return PaintSidePanelRow(g, row >= 0 && row == list.SelectedRowIndex());
}

bool ViewsPane::lstViews_PaintCellBackground(Graphics &g, int row, int) {
  return PaintListRow(*w_.lstViews, g, row);
}

void ViewsPane::lstViews_RowsReordered(int from, int to) {
  int n = static_cast<int>(views_.lstViews.size());
  if (from < 0 || from >= n || to < 0 || to >= n || from == to)
    return;
  ViewRow moved = std::move(views_.lstViews[from]);
  views_.lstViews.erase(views_.lstViews.begin() + from);
  views_.lstViews.insert(views_.lstViews.begin() + to, std::move(moved));
  views_.SetSelectedIndex(w_.lstViews->SelectedRowIndex());
  SetDirty(); // the order is the order of saving and of the generated page
}

void ViewsPane::cmdAddNewView_Pressed() {
  if (ShowNewViewWindow)
    ShowNewViewWindow();
}

void ViewsPane::cmdRemoveView_Pressed() {
  int row = views_.SelectedIndex();
  if (row < 0 || !w_.AskToDeleteItem())
    return;
  views_.RemoveView(views_.lstViews[row].Name);
  SetDirty();
}

void ViewsPane::txtViewName_KeyUp(const std::string &key) {
  if (key != "\r" && key != "\n")
    return;
  int row = views_.SelectedIndex();
  if (row < 0)
    return;
  std::string old = views_.lstViews[row].Name;
  auto result = ops_.RenameSelected(w_.txtViewName->Text());
  if (result == ViewOperations::RenameResult::Refused) {
    w_.txtViewName->SetText(old);
    w_.SetFocus();
  } else if (result == ViewOperations::RenameResult::Renamed) {
    w_.lstViews->SetCellTextAt(row, 0, views_.lstViews[row].Name);
  }
}

void ViewsPane::LoadViewTypes(PopupMenu &menu) {
  menu.RemoveAllRows();
  menu.AddRow(L("ViewType", "View Type"));
  menu.AddRow(L("None", "None"));
  for (const std::string &name : ViewOperations::ViewTypeNames(views_.ViewTypes))
    menu.AddRow(name);
  menu.SetSelectedRowIndex(0);
}

void ViewsPane::pmViewType_SelectionChanged() {
  int row = views_.SelectedIndex();
  if (row < 0 || showingType_)
    return;
  if (w_.pmViewType->SelectedRowIndex() == 0) {
    // The caption is no type: "None" instead, whose own run stores it.
    w_.pmViewType->SetSelectedRowIndex(1);
    return;
  }
  if (w_.pmViewType->SelectedRowIndex() < 0)
    return;
  ops_.SetSelectedViewType(w_.pmViewType->SelectedRowValue());
  // The row's icon is painted from the view's row, which now has the new type's.
  w_.lstViews->Invalidate();
}

bool ViewsPane::lstViews_ConstructContextualMenu(const std::shared_ptr<DesktopMenuItem> &base) {
  if (w_.lstViews->SelectedRowIndex() == -1) {
    base->Append(std::make_shared<DesktopMenuItem>("Add View"));
    return false;
  }
  base->Append(std::make_shared<DesktopMenuItem>("Remove View"));
  base->Append(std::make_shared<DesktopMenuItem>("-"));
  base->Append(std::make_shared<DesktopMenuItem>("Export View/Javascript/CSS as Template"));
  return false;
}

bool ViewsPane::lstViews_ContextualMenuItemSelected(const std::shared_ptr<DesktopMenuItem> &item) {
  if (!item)
    return false;
  const std::string &text = item->Text();
  if (text == "Remove View") {
    ops_.RemoveSelectedView();
  } else if (text == "Add View") {
    cmdAddNewView_Pressed();
  } else if (text == "Export View/Javascript/CSS as Template") {
    std::string name = SelectedViewName();
    if (name.empty())
      return true;
    SelectFolderDialog dialog;
    FolderItem folder = dialog.ShowModal(w_);
    if (folder.IsEmpty())
      return true;
    try {
      if (ops_.ExportView(name, folder))
        Message("ExportSuccessful", "Export successful.");
      else
        Message("ExportNameRefused", "This view's name cannot be used as a file name.");
    } catch (const RuntimeException &e) {
      MessageBox(e.Message());
    }
  }
  return true;
}

void ViewsPane::lstViews_DropObject(const std::vector<FolderItem> &files) {
  try {
    ops_.DropFiles(files);
  } catch (const RuntimeException &e) {
    // The files before the failing one stay imported.
    SyncRows();
    MessageBox(e.Message());
  }
  SyncRows();
}

void ViewsPane::AddCodeByType(const FolderItem &file) {
  auto restore = ScopeGuard([this] { SyncRows(); });
  ops_.AddCodeByType(file);
}

void ViewsPane::SelectView(int row) {
  views_.SetSelectedIndex(row);
}

// ---- The code-part tabs.

void ViewsPane::BuildTabs(const std::array<std::string, 3> &captions) {
  QRVAdvancedCanvas &strip = *w_.CodeView;
  auto restore = ScopeGuard([this, was = buildingTabs_] { buildingTabs_ = was; });
  buildingTabs_ = true;
  strip.DeleteAllCanvasObjects();
  auto tabs = CodeTabLayout(strip.Width());
  // One gradient for the three tabs.
  auto picture = QRVGraphicsRoutines::DrawVerticalGradient(
      Color(220, 220, 220), Color(150, 150, 150), std::max(1, tabs[0].Width),
      std::max(1, strip.Height()));
  for (size_t i = 0; i < tabs.size(); ++i) {
    strip.AddObject(tabs[i].Left, 0, picture, captions[i], "System", 14, Color(0, 0, 0));
    if (auto added = strip.SelectedObject()) {
      QRVAdvancedCanvasExtensions::LockAllSides(added);
      added->ObjectSuper = tabs[i].Part;
    }
  }
}

// The chosen tab shows the darker picture, the tabs before it the lighter one; without a
// selected view the tabs after it keep theirs.
void ViewsPane::MarkSelectedTab(const std::shared_ptr<CanvasObject> &tab) {
  QRVAdvancedCanvas &strip = *w_.CodeView;
  if (!tab)
    return;
  const int width = std::max(1, strip.Width() / 3), height = std::max(1, strip.Height());
  auto plain = QRVGraphicsRoutines::DrawVerticalGradient(Color(220, 220, 220), Color(150, 150, 150),
                                                         width, height);
  auto chosen = QRVGraphicsRoutines::DrawVerticalGradient(Color(200, 200, 200), Color(75, 75, 75),
                                                          width, height);
  for (const auto &object : strip.CanvasObjects) {
    if (object != tab) {
      object->SetPic(plain);
      continue;
    }
    object->SetPic(chosen);
    if (views_.SelectedIndex() < 0)
      break;
  }
}

void ViewsPane::ReDrawCodeView() {
  w_.CodeView->SetBackdrop(nullptr);
  BuildTabs({L("ViewCode", "View Code"), L("ViewJavaScript", "View JavaScript"),
             L("ViewCSSStyles", "View CSS Styles")});
  SelectTab(1, false);
  w_.CodeView->SetEnabled(false);
}

void ViewsPane::ResetCodeViewTabPanel() {
  // The tabs keep the captions they show, which are the interface language's; the fixed ones
  // only name tabs the strip does not have yet.
  auto tabs = CodeTabLayout(0);
  std::array<std::string, 3> captions{tabs[0].Caption, tabs[1].Caption, tabs[2].Caption};
  for (const auto &tab : w_.CodeView->CanvasObjects)
    if (const int index = tab ? CodeTabOfPart(tab->ObjectSuper) : -1; index >= 0)
      captions[static_cast<size_t>(index)] = tab->Caption;
  BuildTabs(captions);
  // The part shown stays: its tab is marked again without reloading the editor.
  int index = CodeTabOfPart(CodeTypeFlag);
  if (index >= 0)
    SelectTab(index, false);
}

void ViewsPane::SelectTab(int index, bool load) {
  QRVAdvancedCanvas &strip = *w_.CodeView;
  if (index < 0 || index >= strip.ObjectCount())
    return;
  bool wasBuilding = buildingTabs_;
  buildingTabs_ = !load;
  strip.SelectObject(index);
  buildingTabs_ = wasBuilding;
}

void ViewsPane::CodeView_ObjectSelected(const std::shared_ptr<CanvasObject> &tab) {
  MarkSelectedTab(tab);
  w_.CodeView->Invalidate();
  if (buildingTabs_ || !tab || views_.SelectedIndex() < 0)
    return;
  if (CodeTabOfPart(tab->ObjectSuper) < 0)
    return;
  LoadPart(tab->ObjectSuper);
  RefillElements(false); // the editor has just been given the stored part
  LoadAllFunctions();
}

void ViewsPane::LoadPart(const std::string &part) {
  std::string key = SelectedViewName() + part;
  auto it = views_.UserViews.find(key);
  if (it == views_.UserViews.end())
    it = views_.UserViews.emplace(key, std::string()).first;
  if (!syntaxRead_) {
    syntaxRead_ = true;
    // Read and compiled here, so that the first part shown waits for its colours only (without
    // its definition the editor shows no colours).
    markupSyntax_ = LoadBuiltinSyntax(BuiltinSyntax::XmlExtended);
    scriptSyntax_ = LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC);
    styleSyntax_ = LoadBuiltinSyntax(BuiltinSyntax::Css);
  }
  loadingPart_ = true;
  try {
    auto &syntax = EqualsCI(part, "_Code")  ? markupSyntax_
                   : EqualsCI(part, "_CSS") ? styleSyntax_
                                            : scriptSyntax_;
    if (syntax)
      w_.txtCode->SetSyntaxDefinition(syntax);
    w_.txtCode->SetText(it->second);
  } catch (...) {
    loadingPart_ = false;
    throw;
  }
  loadingPart_ = false;
  CodeTypeFlag = part;
}

void ViewsPane::txtCode_TextChanged() {
  if (loadingPart_ || views_.SelectedIndex() < 0 || CodeTypeFlag.empty())
    return;
  views_.UserViews[SelectedViewName() + CodeTypeFlag] = w_.txtCode->Text();
}

void ViewsPane::txtCode_KeyUp(const std::string &key) {
  if (key != " " && key != "\r" && key != "\n")
    return;
  if (!EqualsCI(CodeTypeFlag, "_Code") && !EqualsCI(CodeTypeFlag, "_Scripts"))
    return;
  CodeEditField &editor = *w_.txtCode;
  int64_t scroll = editor.ScrollPosition(), caret = editor.SelStart(),
          selected = editor.SelLength();
  // The lists follow the text; the editor keeps its own (reloading it would empty its undo
  // history and move the caret on every Space and Return). The selection stays too: the release
  // of the Return that chose Edit > Select All in the menu comes here.
  RefillElements(false);
  LoadAllFunctions();
  editor.SetSelStart(caret);
  editor.SetSelLength(selected);
  editor.SetScrollPosition(scroll);
}
