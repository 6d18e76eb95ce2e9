// The inspector pages of the side panel: the page buttons and bars, the element list with the
// element marking and stubs, the attribute editor and the function list.
#include <algorithm>

#include "app/Pictures.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/shell/winMain.h"
#include "mainwindow/views/ViewsPane.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Text.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/sys/DesktopAppearance.h"
#include "platform/sys/Runtime.h"
#include "project/ProjectCommands.h"
#include "views/CodeModel.h"
#include "widgets/QRVGraphicsRoutines.h"

using namespace platform;

namespace {

// Wires the side panel's controls to the stored text of the selected view and carries changes back
// into the editor. A view's parts sit in views_.UserViews under the view's name plus a flag, and
// CodeTypeFlag tells which part the editor holds. Choosing an element marks it in the viewers,
// highlights its text and then fills the attribute rows; a changed row goes back through
// WriteAttribute into the editor's text. CodeSelectionStart and previousControl carry the last
// choice from one step to the next, so the order in the selection handler matters. Functions are
// gathered from the views' scripts and cached per view.
std::shared_ptr<Picture> Thumbnail(const std::shared_ptr<Picture> &source, int size) {
  // A missing or empty picture goes back unchanged, which also keeps the division below from
  // meeting a zero side.
  if (!source || source->Width() <= 0 || source->Height() <= 0)
    return source;
  // The longer side becomes size and the other keeps the proportion: 64 x 32 at size 20 gives 20 x
  // 10. A very flat picture, such as 200 x 4, would truncate to height 0, so each side is raised
  // to at least 1.
  double scale = static_cast<double>(size) / std::max(source->Width(), source->Height());
  int w = std::max(1, static_cast<int>(source->Width() * scale));
  int h = std::max(1, static_cast<int>(source->Height() * scale));
  auto out = Picture::Create(w, h);
  out->Graphics().DrawPicture(*source, 0, 0, w, h);
  return out;
}

// The element's marking script: the id is a CSS identifier inside a single-quoted string.
std::string MarkScript(const std::string &id, bool add) {
  return std::string("$('") + CodeModel::SelectorStringForId(id) + "')." +
         (add ? "addClass" : "removeClass") + "('selected');";
}

// The searches work in bytes while the editor counts characters: in "é<" the "<" is byte 2 but
// character 1. A byte offset past the end is cut to the end of the text.
size_t CharPos(const std::string &text, size_t byte) {
  return CharIndexOfByte(text, std::min(byte, text.size()));
}

} // namespace

void ViewsPane::BindInspector() {
  auto with = [this](auto f) { return Handler(f); };
  elementPicture_ = Thumbnail(elementblock(), 20);
  functionPicture_ = Cube_20();

  auto bar =
      with([](ViewsPane &p, Graphics &g, const std::vector<Rect> &) { p.SimActBar_Paint(g); });
  w_.SimActBar5->Paint = bar;
  w_.SimActBar6->Paint = bar;
  Chain(w_.btpInfo0->Pressed, [](ViewsPane &p) { p.btpInfo_Pressed(0); });
  Chain(w_.btpInfo1->Pressed, [](ViewsPane &p) { p.btpInfo_Pressed(1); });
  Chain(w_.btpInfo2->Pressed, [](ViewsPane &p) { p.btpInfo_Pressed(2); });
  Chain(w_.btpInfo3->Pressed, [](ViewsPane &p) { p.btpInfo_Pressed(3); });

  auto &objects = *w_.lbObjects;
  Chain(objects.SelectionChanged, [](ViewsPane &p) { p.lbObjects_SelectionChanged(); });
  objects.PaintCellBackground = with([](ViewsPane &p, Graphics &g, int row, int column) {
    return p.lbObjects_PaintCellBackground(g, row, column);
  });
  objects.PaintCellText = with([](ViewsPane &p, Graphics &g, int row, int, int x, int y) {
    // CellTextAt below is reached only for rows the list has.
    if (row < 0 || row >= p.w_.lbObjects->RowCount())
      return false;
    return p.PaintRowPicture(*p.w_.lbObjects, row, g, p.elementPicture_,
                             p.w_.lbObjects->CellTextAt(row, 0), x, y);
  });
  objects.ConstructContextualMenu =
      with([](ViewsPane &p, const std::shared_ptr<DesktopMenuItem> &base, int, int) {
        return p.lbObjects_ConstructContextualMenu(base);
      });
  objects.ContextualMenuItemSelected =
      with([](ViewsPane &p, const std::shared_ptr<DesktopMenuItem> &item) {
        return p.lbObjects_ContextualMenuItemSelected(item);
      });
  Chain(objects.DoublePressed, [](ViewsPane &p, int, int) { p.lbObjects_DoublePressed(); });
  w_.cmdRefreshPageControls->MouseDown =
      with([](ViewsPane &p, int x, int y) { return p.cmdRefreshPageControls_MouseDown(x, y); });
  // Called directly and not bound to an event, so the label's colour follows the appearance in
  // force while the panel is being bound.
  lblElements_Opening();

  auto &properties = *w_.lstProperties;
  properties.PaintCellBackground = with([](ViewsPane &p, Graphics &g, int row, int column) {
    return p.lstProperties_PaintCellBackground(g, row, column);
  });
  properties.PaintHeaderBackground = with([](ViewsPane &p, Graphics &g, int column) {
    return p.lstProperties_PaintHeaderBackground(g, column);
  });
  properties.CellPressed = with([](ViewsPane &p, int row, int column, int x, int y) {
    return p.lstProperties_CellPressed(row, column, x, y);
  });
  Chain(properties.CellAction,
        [](ViewsPane &p, int row, int column) { p.lstProperties_CellAction(row, column); });

  // The hidden list of the element's functions keeps the handlers of the list it lies in.
  Chain(w_.lstMethods->SelectionChanged, [](ViewsPane &p) { p.lstMethods_SelectionChanged(); });
  w_.lstMethods->PaintCellBackground = with([](ViewsPane &p, Graphics &g, int row, int column) {
    return p.lstMethods_PaintCellBackground(g, row, column);
  });

  auto &methods = *w_.lstMethodsAll;
  Chain(methods.SelectionChanged, [](ViewsPane &p) { p.lstMethodsAll_SelectionChanged(); });
  methods.PaintCellBackground = with([](ViewsPane &p, Graphics &g, int row, int column) {
    return p.lstMethodsAll_PaintCellBackground(g, row, column);
  });
  methods.PaintHeaderBackground = with([](ViewsPane &p, Graphics &g, int column) {
    return p.lstMethodsAll_PaintHeaderBackground(g, column);
  });
  methods.PaintCellText = with([](ViewsPane &p, Graphics &g, int row, int, int x, int y) {
    if (row < 0 || row >= p.w_.lstMethodsAll->RowCount())
      return false;
    return p.PaintRowPicture(*p.w_.lstMethodsAll, row, g, p.functionPicture_,
                             p.w_.lstMethodsAll->CellTextAt(row, 0), x, y);
  });
}

// ---- The bars and the page buttons.

void ViewsPane::SimActBar_Paint(Graphics &g) {
  // The gradient is made anew for each paint at the bar's present size; the minimum of 1 keeps the
  // picture from having an empty side.
  bool dark = IsDarkAppearance();
  auto pic = QRVGraphicsRoutines::DrawVerticalGradient(
      dark ? Color(0, 0, 0) : Color(200, 200, 200), dark ? Color(80, 80, 80) : Color(240, 240, 240),
      std::max(1, g.Width()), std::max(1, g.Height()));
  g.DrawPicture(*pic, 0, 0);
}

// Buttons 0 and 1 both end with button 0 lit, buttons 2 and 3 with button 3 lit. Only 1 and 2
// change the panel, to index 1 and 0; pressing 0 or 3 leaves the panel as it is.
void ViewsPane::btpInfo_Pressed(int button) {
  bool elementsPage = button <= 1;
  w_.btpInfo0->SetValue(elementsPage);
  w_.btpInfo1->SetValue(false);
  w_.btpInfo2->SetValue(false);
  w_.btpInfo3->SetValue(!elementsPage);
  if (button == 1)
    w_.tpInfo->SetSelectedPanelIndex(1);
  else if (button == 2)
    w_.tpInfo->SetSelectedPanelIndex(0);
}

// ---- The element list.

std::vector<std::string> ViewsPane::TagByID(const std::string &id) const {
  // Looks in the stored text of the part the editor shows, not in the editor itself. The result
  // holds one tag at most, and is empty when the part or the element is not found.
  auto it = views_.UserViews.find(SelectedViewName() + CodeTypeFlag);
  if (it == views_.UserViews.end())
    return {};
  // The element's own tag, not the run of text from the first tag of its line.
  auto tag = CodeModel::ElementTag(it->second, id);
  if (!tag)
    return {};
  // End lies just past the tag, so a tag from 10 to 25 is 15 bytes long.
  return {it->second.substr(tag->Start, tag->End - tag->Start)};
}

void ViewsPane::ReloadElementsByID() {
  // True also puts the stored part back into the editor. Callers that must keep the undo history
  // and the caret use RefillElements(false).
  RefillElements(true);
}

void ViewsPane::RefillElements(bool loadEditor) {
  if (views_.SelectedIndex() < 0)
    return;
  auto &list = *w_.lbObjects;
  list.RemoveAllRows();
  list.SetHasVerticalScrollbar(false);
  const std::string name = SelectedViewName();
  auto it = views_.UserViews.find(name + CodeTypeFlag);
  // A part the view does not have yet is stored as an empty one, so the iterator is valid for the
  // editor below.
  if (it == views_.UserViews.end())
    it = views_.UserViews.emplace(name + CodeTypeFlag, std::string()).first;
  if (loadEditor) {
    // While this flag is set txtCode_TextChanged ignores the change, so text loaded by the program
    // is not taken for the user's typing. The guard clears it even if SetText throws.
    loadingPart_ = true;
    auto restore = ScopeGuard([this] { loadingPart_ = false; });
    w_.txtCode->SetText(it->second);
  }
  // The ids come from the markup whichever part is open, so the elements stay listed while scripts
  // or styles are edited.
  auto markup = views_.UserViews.find(name + "_Code");
  if (markup != views_.UserViews.end()) {
    std::vector<std::vector<std::string>> rows;
    for (std::string &id : CodeModel::ElementIds(markup->second))
      rows.push_back({std::move(id)});
    list.AddRows(rows); // at once: the list does not measure each row as it comes
  }
  list.SetHasVerticalScrollbar(true);
}

void ViewsPane::MarkInEmulators(const std::string &id) {
  // Only the choices 0 (in-app viewer) and 1 (in-app viewer and device simulator) do anything;
  // without the menu the index is -1 and the call ends. The locked pointer keeps the viewers alive
  // across DoEvents below.
  auto viewers = Viewers.lock();
  int cast = w_.pmCastLocation ? w_.pmCastLocation->SelectedRowIndex() : -1;
  if (!viewers || (cast != 0 && cast != 1))
    return;
  // The old mark goes before the new one is set: when the same id is chosen again, the reverse
  // order would leave it unmarked. previousControl must therefore still hold the former id here,
  // and an empty id only removes the mark.
  viewers->ExecuteInAppViewer(MarkScript(previousControl, false));
  if (!id.empty())
    viewers->ExecuteInAppViewer(MarkScript(id, true));
  if (cast == 1) {
    Runtime::DoEvents();
    viewers->ExecuteInDeviceSimulator(MarkScript(previousControl, false));
    if (!id.empty())
      viewers->ExecuteInDeviceSimulator(MarkScript(id, true));
  }
}

void ViewsPane::lbObjects_SelectionChanged() {
  int row = w_.lbObjects->SelectedRowIndex();
  if (row < 0) {
    // The empty id unmarks the last element, which needs previousControl, so that is cleared
    // afterwards.
    MarkInEmulators("");
    previousControl.clear();
    w_.lstProperties->RemoveAllRows();
    w_.txtCode->ClearHighlightedCharacterRanges();
    return;
  }
  // A copy of the id, since the event processing below may let the list change.
  std::string id = w_.lbObjects->CellTextAt(row, 0);
  MarkInEmulators(id);
  Runtime::DoEvents();
  // Only now may the new id replace the old one: MarkInEmulators has used the old one to take its
  // mark away.
  previousControl = id;
  ReloadAttachedScripts();
  // GetObjectProperties appends its rows, so those of the former element have to go first.
  w_.lstProperties->RemoveAllRows();
  w_.txtCode->ClearHighlightedCharacterRanges();
  HighlightElement(id);
  GetObjectProperties();
}

void ViewsPane::HighlightElement(const std::string &id) {
  CodeEditField &editor = *w_.txtCode;
  Color mark = IsDarkAppearance() ? Color(19, 19, 28) : Color(179, 179, 255);
  // Only the style and markup parts have something to highlight; with the scripts open neither
  // branch runs.
  if (EqualsCI(CodeTypeFlag, "_CSS")) {
    auto css = views_.UserViews.find(SelectedViewName() + "_CSS");
    std::string rule = css == views_.UserViews.end() ? "" : CodeModel::CSSByID(css->second, id);
    if (rule.empty())
      return;
    std::string text = editor.Text();
    // The rule is taken from the stored styles but located in the editor's own text, without
    // regard to case, so the range fits what is on screen.
    size_t start = FindCI(text, rule);
    // The position is kept 1-based, with 0 for "not found": a rule at the very start of the text
    // gives 1. It is set before the return, so a failed search also drops the former element's
    // position.
    CodeSelectionStart = start == std::string::npos ? 0 : CharPos(text, start) + 1;
    if (start == std::string::npos)
      return;
    // A rule without its "}" is marked as far as it was found.
    size_t close = text.find('}', start);
    // The closing brace belongs to the range: for "#a{x}" at 0 the brace is at 4 and the end is 5.
    // The search for it begins at the rule, so braces of earlier rules do not count.
    size_t end = close == std::string::npos ? start + rule.size() : close + 1;
    int64_t first = CharPos(text, start);
    editor.HighlightCharacterRange(first, CharPos(text, end) - first, mark, true);
    editor.Redraw();
  } else if (EqualsCI(CodeTypeFlag, "_Code")) {
    std::string text = editor.Text();
    auto tag = CodeModel::ElementTag(text, id);
    // 1-based with 0 for "not found", as for a style rule; WriteAttribute relies on this form.
    CodeSelectionStart = tag ? CharPos(text, tag->Start) + 1 : 0;
    if (!tag)
      return;
    // The caret goes to the last line that names the id.
    int64_t caretLine = CodeModel::LineHolding(text, "id=\"" + id + "\"", true);
    // If no such line is found the caret stays where it is, and the element is still highlighted
    // below.
    if (caretLine >= 0)
      editor.SetSelStart(editor.LineOffset(caretLine));
    // An element without its closing tag (an input, an image) is marked by its opening tag.
    size_t close = CodeModel::ElementEnd(text, *tag);
    size_t end = close == std::string::npos ? tag->End : close;
    int64_t first = CharPos(text, tag->Start);
    editor.HighlightCharacterRange(first, CharPos(text, end) - first, mark, true);
    editor.Redraw();
  }
}

bool ViewsPane::lbObjects_PaintCellBackground(Graphics &g, int row, int) {
  return PaintListRow(*w_.lbObjects, g, row);
}

void ViewsPane::lblElements_Opening() {
  if (IsDarkAppearance())
    w_.lblElements->SetTextColor(Color(245, 245, 245));
}

bool ViewsPane::cmdRefreshPageControls_MouseDown(int, int) {
  ReloadElementsByID();
  return false;
}

void ViewsPane::lbObjects_DoublePressed() {
  int row = w_.lbObjects->SelectedRowIndex();
  std::string id = row < 0 ? std::string() : w_.lbObjects->CellTextAt(row, 0);
  CodeEditField &editor = *w_.txtCode;
  // Taken before SetText, so that the scripts branch can put the view back where the user had it.
  int64_t scroll = editor.ScrollPosition();
  if (EqualsCI(CodeTypeFlag, "_Scripts")) {
    // loadingPart_ is left unset here on purpose of storage: txtCode_TextChanged lets the change
    // through and keeps the stub with the view.
    editor.SetText(editor.Text() + CodeModel::ScriptStub(id));
    editor.SetScrollPosition(scroll);
  } else if (EqualsCI(CodeTypeFlag, "_CSS")) {
    auto css = views_.UserViews.find(SelectedViewName() + "_CSS");
    // An element that already has a rule gets no second one, and the editor is left untouched.
    if (css != views_.UserViews.end() && !CodeModel::CSSByID(css->second, id).empty())
      return;
    editor.SetText(editor.Text() + CodeModel::CSSStub(id));
    // The stub was added at the end, so the editor scrolls there, unlike the scripts branch, which
    // returns to the old place.
    editor.SetScrollPosition(static_cast<int64_t>(CodePointCount(editor.Text())));
    w_.lbObjects->SetSelectedRowIndex(row);
  }
}

bool ViewsPane::lbObjects_ConstructContextualMenu(const std::shared_ptr<DesktopMenuItem> &base) {
  // The item is offered only for a selected element while the scripts are open. Its text is also
  // its key: lbObjects_ContextualMenuItemSelected compares the same literal, so both must change
  // together.
  if (w_.lbObjects->SelectedRowIndex() >= 0 && EqualsCI(CodeTypeFlag, "_Scripts"))
    base->Append(std::make_shared<DesktopMenuItem>("Add Event Handlers"));
  return false;
}

bool ViewsPane::lbObjects_ContextualMenuItemSelected(const std::shared_ptr<DesktopMenuItem> &item) {
  // ShowEventHandlers is an optional hook, so it is tested before the call.
  if (item && EqualsCI(CodeTypeFlag, "_Scripts") && item->Text() == "Add Event Handlers" &&
      ShowEventHandlers)
    ShowEventHandlers();
  return false;
}

// ---- The attribute editor.

void ViewsPane::GetObjectProperties() {
  // Appends to lstProperties without clearing it; the caller empties the list first. The element's
  // own attributes are added before those from the definition of the control selected in the
  // toolbox.
  int row = w_.lbObjects->SelectedRowIndex();
  std::string id = row < 0 ? std::string() : w_.lbObjects->CellTextAt(row, 0);
  ElementProperties rows;
  // The index is handed to the row builder and read back below, so its value carries over from one
  // element to the next.
  rows.AlteredPropertyIDX = AlteredPropertyIDX;
  if (!id.empty())
    rows.AddAttributes(TagByID(id));
  std::string control = SelectedToolboxControl ? SelectedToolboxControl() : std::string();
  if (!control.empty() && ControlDefinition)
    rows.AddDefinition(ControlDefinition(control));
  AlteredPropertyIDX = rows.AlteredPropertyIDX;
  auto &list = *w_.lstProperties;
  for (const PropertyRow &r : rows.Rows) {
    list.AddRow(r.Name, r.Value);
    if (r.Options) {
      // The tag has to be a std::string, not a bare literal: lstProperties_CellPressed reads it
      // with any_cast<std::string>, which would not match a const char*. The allowed values travel
      // in the tag of cell 1.
      list.SetRowTagAt(list.LastRowIndex(), std::string("options"));
      list.SetCellTagAt(list.LastRowIndex(), 1, r.AllowedValues);
    }
  }
}

bool ViewsPane::lstProperties_PaintCellBackground(Graphics &g, int row, int column) {
  bool dark = IsDarkAppearance();
  auto &list = *w_.lstProperties;
  const bool selected = row >= 0 && row == list.SelectedRowIndex();
  bool fill = true;
  if (selected && !dark) {
    // The toolkit writes a selected row's texts light, also on the pale name cell, and leaves a
    // painted list's cells bare: the list's selection shows under them, deep enough to read on.
    g.SetDrawingColor(ReadableHighlightColor());
  } else if (column == 0) {
    g.SetDrawingColor(dark ? Color(50, 50, 50) : Color(209, 215, 223));
  } else if (selected) {
    fill = false; // the dark list's own ground, under its light text
  } else if (!dark) {
    g.SetDrawingColor(Color(255, 255, 255));
  }
  if (fill)
    g.FillRectangle(-1, -1, g.Width() + 1, g.Height() + 1);
  // The frame is drawn after the fill, which would otherwise cover it.
  g.SetDrawingColor(Color(175, 175, 175));
  g.DrawRectangle(0, 0, g.Width(), g.Height());
  return true;
}

bool ViewsPane::lstProperties_CellPressed(int row, int column, int, int) {
  auto &list = *w_.lstProperties;
  // Only the value column can be edited, and only once the list has a selected row; other presses
  // return false with nothing changed.
  if (column != 1 || list.SelectedRowIndex() < 0 || row < 0 || row >= list.RowCount())
    return false;
  list.SetSelectedRowIndex(row);
  const std::any &tag = list.RowTagAt(row);
  // The pointer form of any_cast gives null for an empty tag or one of another type, so ordinary
  // rows fall through to typing without an exception.
  const std::string *kind = std::any_cast<std::string>(&tag);
  if (kind && *kind == "options") {
    auto menu = std::make_shared<DesktopMenuItem>();
    const std::string *values = std::any_cast<std::string>(&list.CellTagAt(row, 1));
    // The allowed values are one string parted by carriage returns: "left\rright" makes two menu
    // items.
    for (const std::string &v : Split(values ? *values : std::string(), "\r"))
      menu->Append(std::make_shared<DesktopMenuItem>(v));
    // A menu closed without a choice gives null, and neither the cell nor the tag changes.
    if (auto chosen = menu->PopUp()) {
      list.SetCellTextAt(row, 1, chosen->Text());
      // The option the user picked is theirs as much as a typed value: it goes into the tag.
      // The rows stay, for the next pick.
      WriteAttribute(row, false);
    }
    return true;
  }
  list.EditCellAt(row, 1);
  CodeSelectionData = list.CellTextAt(row, 0) + "=\"" + list.CellTextAt(row, 1) + "\"";
  return true;
}

void ViewsPane::lstProperties_CellAction(int row, int) {
  // A typed value also rebuilds the element list, so that a changed id shows there; a value picked
  // from the menu does not.
  WriteAttribute(row, true);
}

void ViewsPane::WriteAttribute(int row, bool reloadElements) {
  auto &list = *w_.lstProperties;
  if (row < 0 || row >= list.RowCount() || views_.SelectedIndex() < 0)
    return;
  CodeEditField &editor = *w_.txtCode;
  // Every offset below refers to this one copy of the text, so nothing may change the editor
  // before the replacement.
  std::string text = editor.Text();
  // The selected element's own tag where the text now has it (typing since the selection may
  // have moved it); the one the selection found otherwise. Its 1-based "<" is the 0-based
  // character after.
  const int element = w_.lbObjects->SelectedRowIndex();
  if (element >= 0 && EqualsCI(CodeTypeFlag, "_Code"))
    if (auto tag = CodeModel::ElementTag(text, w_.lbObjects->CellTextAt(element, 0)))
      CodeSelectionStart = CharPos(text, tag->Start) + 1;
  size_t tagStart =
      CodeSelectionStart <= 0 ? 0 : ByteOffsetOfChar(text, static_cast<size_t>(CodeSelectionStart));
  auto edit = ElementProperties::AttributeEdit(text, tagStart, list.CellTextAt(row, 0),
                                               list.CellTextAt(row, 1));
  // Without an edit the editor, its selection and the element list all stay as they are.
  if (!edit)
    return;
  int64_t first = CharPos(text, edit->Start);
  editor.SetSelStart(first);
  // The length is the difference of two character positions, because a byte count would reach too
  // far in text with multi-byte characters.
  editor.SetSelLength(CharPos(text, edit->Start + edit->Length) - first);
  // Replaces the range just selected, so start and length have to be set first. loadingPart_ is
  // not set, which lets txtCode_TextChanged store the new text for the list refill below.
  editor.SetSelText(edit->Text);
  CodeSelectionData = edit->Text;
  if (reloadElements)
    RefillElements(false); // the edit stays undoable
}

// ---- The function list.

void ViewsPane::LoadAllFunctions() {
  if (views_.SelectedIndex() < 0)
    return;
  // While a project opens the list waits: it is built once the project is open (its first view
  // shown), not over all views for a view shown on the way.
  if (w_.Commands && w_.Commands->LoadingApp) {
    // Makes the first call after loading fill the list even if no script differs from the cache.
    functionsShown_ = false;
    return;
  }
  auto &list = *w_.lstMethodsAll;
  // A change in the number of views counts by itself: when the last view is removed, the remaining
  // entries all still match.
  bool changed = functionsByView_.size() != views_.lstViews.size();
  functionsByView_.resize(views_.lstViews.size());
  std::string key;
  for (size_t i = 0; i < views_.lstViews.size(); ++i) {
    ViewFunctions &v = functionsByView_[i];
    const std::string &name = views_.lstViews[i].Name;
    auto it = views_.UserViews.find(key.assign(name).append("_Scripts"));
    const bool hasScript = it != views_.UserViews.end();
    // The script is searched again only if the view at this place has another name or other text.
    // Typing in one script of a thousand views costs one search and otherwise just comparisons;
    // reordered views differ by name and are read again.
    if (v.name == name && v.hasScript == hasScript && (!hasScript || v.script == it->second))
      continue;
    changed = true;
    v.name = name;
    v.hasScript = hasScript;
    v.script = hasScript ? it->second : std::string();
    v.matches = hasScript ? CodeModel::FunctionMatches(v.script) : std::vector<std::string>();
  }
  // The cache alone does not prove that the list shows its rows: ShowNoView empties the list and
  // clears functionsShown_, and the row count catches a list changed in another way.
  const bool intact =
      functionsShown_ && list.RowCount() == static_cast<int>(shownFunctions_.size());
  if (!changed && intact)
    return;
  std::vector<std::string> matches;
  for (const ViewFunctions &v : functionsByView_)
    matches.insert(matches.end(), v.matches.begin(), v.matches.end());
  std::vector<std::string> rows = CodeModel::FunctionRows(std::move(matches));
  // An edit inside a function's body usually leaves the rows equal, and the list then keeps its
  // selection and scroll position.
  if (intact && rows == shownFunctions_)
    return;
  list.RemoveAllRows();
  list.SetHasVerticalScrollbar(false);
  std::vector<std::vector<std::string>> cells;
  cells.reserve(rows.size());
  for (const std::string &row : rows)
    cells.push_back({row});
  list.AddRows(cells);
  list.SetHasVerticalScrollbar(true);
  // Moved only after the cells were copied from rows; from here on this is what the next call
  // compares with.
  shownFunctions_ = std::move(rows);
  functionsShown_ = true;
  // Counts real rebuilds, not calls: the early returns above do not reach it.
  ++functionListBuilds_;
}

void ViewsPane::ReloadAttachedScripts() {
  if (views_.SelectedIndex() >= 0)
    LoadAllFunctions();
}

void ViewsPane::GoToSelectedFunction(const ListBox &list) {
  int row = list.SelectedRowIndex();
  // The caret can move only while the scripts are in the editor; with another part open the choice
  // has no effect.
  if (row < 0 || !EqualsCI(CodeTypeFlag, "_Scripts"))
    return;
  CodeEditField &editor = *w_.txtCode;
  // The list covers the functions of all views, but the search runs only in the editor's text. A
  // function that is not found there gives a negative line, and the caret stays.
  int64_t line = CodeModel::FunctionLine(editor.Text(), list.CellTextAt(row, 0));
  if (line >= 0)
    editor.SetSelStart(editor.LineOffset(line));
}

void ViewsPane::lstMethodsAll_SelectionChanged() {
  GoToSelectedFunction(*w_.lstMethodsAll);
}

bool ViewsPane::lstMethodsAll_PaintCellBackground(Graphics &g, int row, int) {
  return PaintListRow(*w_.lstMethodsAll, g, row);
}

// The inspector's headings: the bars' gradient under the heading's text.
bool ViewsPane::lstMethodsAll_PaintHeaderBackground(Graphics &g, int) {
  SimActBar_Paint(g);
  return false;
}

bool ViewsPane::lstProperties_PaintHeaderBackground(Graphics &g, int column) {
  return lstMethodsAll_PaintHeaderBackground(g, column);
}

void ViewsPane::lstMethods_SelectionChanged() {
  GoToSelectedFunction(*w_.lstMethods);
}

bool ViewsPane::lstMethods_PaintCellBackground(Graphics &g, int row, int) {
  return PaintListRow(*w_.lstMethods, g, row);
}
