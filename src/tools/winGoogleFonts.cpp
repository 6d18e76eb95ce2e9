/*
 * Previews font families from a JSON catalogue in an HTML page and inserts the chosen one into the
 * selected view. Opening reads the catalogue into fonts and fontjson, two lists kept in step by
 * index, and fills the font list, which the filter later rebuilds. Selecting a font or ticking an
 * effect runs LoadedFont, which renders the preview, refills the subsets and ends in BuildURL;
 * selecting a subset runs BuildURL alone. BuildURL leaves the link and the CSS rule in two hidden
 * fields, and the insert button takes them from there, so a font must be selected first.
 */
#include "tools/winGoogleFonts.h"

#include "app/App.h"
#include "localization/KQLocalization.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/io/SpecialFolder.h"
#include "platform/io/TextStream.h"
#include "platform/web/HTMLViewer.h"
#include "tools/MainWindowHooks.h"
#include "tools/ToolControls.h"
#include "tools/ToolSettings.h"
#include "widgets/ctlText.h"

using platform::Color;

namespace {

const Color kCellColor(209, 215, 223);

// Changes only A to Z, so the bytes of multi-byte UTF-8 characters pass through untouched and
// accented capitals stay as they are.
std::string LowerAscii(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return s;
}

void ReplaceFirst(std::string &s, const std::string &what, const std::string &with) {
  size_t at = s.find(what);
  if (at != std::string::npos)
    s.replace(at, what.size(), with);
}

// The search resumes behind the inserted text, so a replacement that contains "what" is not
// replaced again. "what" must not be empty, or the loop would not end.
void ReplaceAll(std::string &s, const std::string &what, const std::string &with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

// RFC 3986: everything but the unreserved characters is percent-encoded (UTF-8 bytes).
std::string EncodeComponent(const std::string &s) {
  static const char *hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes above 127 positive, so that c >> 4 stays a valid index from 0 to
  // 15. "Open Sans" becomes "Open%20Sans".
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

// BuildURL fills three places: $fontname with the encoded family, XXXX with the effects and YYYY
// with the subsets. The last two may become empty, so their "&effect=" and "&subset=" come with
// the inserted value and are not part of the template.
std::string LinkTemplate() {
  return "<link rel=\"stylesheet\" href=\"" + ToolSettings::Current().FontServiceBase +
         "/css?family=$fontnameXXXXYYYY\">\r";
}

// One sample paragraph set for the preview; LoadedFont fills $class, $fontname and $effect once
// for the plain font and once for each ticked effect.
std::string SampleBlock() {
  static const char *lines[] = {"<div style=\"font-size: 32px;\" class=\"$class\">",
                                "<h1><div id=\"fontName\">$fontname</div></h1>",
                                "$effect",
                                "<p>The quick brown fox jumped over the lazy dog</p>",
                                "<p>THE QUICK BROWN FOX JUMPED OVER THE LAZY DOG</p>",
                                "<p>123456790</p>",
                                "<p>~`!@#$%^&*()_+{}|[]\\</p>",
                                "<p>;':\",./<>?</p>",
                                "<hr>",
                                "</div>"};
  std::string block;
  for (const char *line : lines)
    block += std::string(line) + "\r";
  return block;
}

std::string PreviewTemplate() {
  const std::string lines[] = {"<!DOCTYPE html>",
                               "<html>",
                               "<head>",
                               "<link rel=\"stylesheet\" href=\"" +
                                   ToolSettings::Current().FontServiceBase +
                                   "/css?family=$fontnameXXXX\">",
                               "<style>",
                               "body {",
                               "  font-family: \"$fontname_unencoded\";",
                               "}",
                               "</style>",
                               "</head>",
                               "<body>",
                               "",
                               "$code",
                               "",
                               "</body>",
                               "",
                               "</html>"};
  std::string page;
  // The separator goes before each line but the first, so the page does not end in a line break.
  for (size_t i = 0; i < std::size(lines); ++i)
    page += (i ? "\r" : "") + lines[i];
  return page;
}
} // namespace

std::shared_ptr<winGoogleFonts> winGoogleFontsInstance() {
  // Only a newly made window is shown here; one that is already open is returned as it is.
  bool made = false;
  auto window = ImplicitInstance<winGoogleFonts>(&made);
  if (made)
    window->Show();
  return window;
}

// The order fixes which checkbox gets which name, as the constructor pairs these with its table of
// places by index.
const std::array<const char *, 9> &winGoogleFonts::EffectNames() {
  static const std::array<const char *, 9> names = {"anaglyph",        "emboss", "fire",
                                                    "fire-animation",  "neon",   "outline",
                                                    "shadow-multiple", "3d",     "3d-float"};
  return names;
}

// Returns a reference, so a caller can name another catalogue. It is read while the window opens,
// so it has to be set before that; left empty, the catalogue in the resources is used.
platform::FolderItem &winGoogleFonts::CatalogueFile() {
  static platform::FolderItem file;
  return file;
}

winGoogleFonts::~winGoogleFonts() = default;

winGoogleFonts::winGoogleFonts() {
  using namespace platform;
  SetBackgroundColor(Color(0xFF, 0xFF, 0xFF));
  SetHasBackgroundColor(false);
  SetTitle("Google Fonts Viewer");
  SetType(Types::Document);
  SetWidth(1024);
  SetHeight(650);
  SetMinimumWidth(64);
  SetMinimumHeight(64);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
  SetResizeable(true);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetPlacement(Placements::ParentWindow);

  lstFonts = PlaceControl<ListBox>(*this, "lstFonts", 4, 147, 300, 328, true, true, false, true);
  lstFonts->SetFontSize(16);
  // 1,579 one-line rows, refilled on every change of the filter.
  lstFonts->SetFixedRowHeights(true);
  lstFonts->PaintCellBackground = [this](Graphics &g, int, int) {
    return lstFonts_PaintCellBackground(g);
  };
  lstFonts->SelectionChanged = [this] { lstFonts_SelectionChanged(); };
  lblFontCount =
      PlaceControl<Label>(*this, "lblFontCount", 4, 481, 300, 20, true, false, false, true);
  lblFontCount->SetText("0 fonts available");
  lblFontCount->SetTextColor(Color(0, 0, 0));
  htmlFontViewer =
      PlaceControl<HTMLViewer>(*this, "htmlFontViewer", 316, 0, 708, 650, true, true, true, true);
  grpEffects =
      PlaceControl<GroupBox>(*this, "grpEffects", 4, 13, 300, 100, true, true, false, false);
  grpEffects->SetCaption("Effects");
  // Left, top and width of each checkbox, column by column: index 4, "neon", is the middle one of
  // the second column.
  static const int places[9][3] = {{11, 36, 100},  {11, 61, 100},  {11, 86, 100},
                                   {85, 36, 100},  {85, 61, 100},  {85, 86, 100},
                                   {188, 36, 112}, {188, 61, 112}, {188, 86, 112}};
  for (size_t i = 0; i < chkEffects.size(); ++i) {
    chkEffects[i] = PlaceControl<CheckBox>(*this, "chkEffects", places[i][0], places[i][1],
                                           places[i][2], 20, true, true, false, false, grpEffects);
    chkEffects[i]->SetCaption(EffectNames()[i]);
    // A point here is larger than the one the layout was drawn for: at 10 "shadow-multiple" is
    // cut by the group's edge.
    chkEffects[i]->SetFontSize(9);
    chkEffects[i]->ValueChanged = [this] { chkEffects_ValueChanged(); };
  }
  // The framed search field debounces the typing itself: the list is rebuilt once per pause.
  txtFontFilter =
      PlaceControl<ctlText>(*this, "txtFontFilter", 4, 117, 300, 26, true, true, false, false);
  txtFontFilter->ActiveText = true;
  txtFontFilter->SetIsEnabled(true);
  txtFontFilter->ActiveTextFired = [this] { txtFontFilter_ActiveTextFired(); };
  grpSubsets =
      PlaceControl<GroupBox>(*this, "grpSubsets", 4, 503, 300, 108, true, false, false, true);
  grpSubsets->SetCaption("Subsets");
  lstSubsets = PlaceControl<ListBox>(*this, "lstSubsets", 13, 523, 283, 80, true, true, false,
                                     false, grpSubsets);
  lstSubsets->SetRowSelectionType(ListBox::RowSelectionTypes::Multiple);
  lstSubsets->PaintCellBackground = [this](Graphics &g, int, int) {
    return lstFonts_PaintCellBackground(g);
  };
  lstSubsets->SelectionChanged = [this] { lstSubsets_SelectionChanged(); };
  cmdInsertFont =
      PlaceControl<PushButton>(*this, "cmdInsertFont", 4, 620, 300, 25, true, false, false, true);
  cmdInsertFont->SetCaption("Insert Font in Current View");
  cmdInsertFont->SetTooltip("Insert font in current View");
  cmdInsertFont->Pressed = [this] { cmdInsertFont_Pressed(); };
  // This field and the three controls after it lie below the window's 650 points and are hidden
  // further down. txtCode and txtCSS still matter: they hold the link and the rule between
  // BuildURL and cmdInsertFont_Pressed.
  txtCode = PlaceControl<TextField>(*this, "txtCode", -21, 674, 696, 25, true, false, true, true);
  txtCSS = PlaceControl<TextArea>(*this, "txtCSS", -21, 725, 696, 75, true, false, true, true);
  txtCSS->SetHasVerticalScrollbar(true);
  txtCSS->SetBackgroundColor(Color(0xFF, 0xFF, 0xFF));
  txtCSS->SetTextColor(Color(0, 0, 0));
  Label1 = PlaceControl<Label>(*this, "Label1", -21, 702, 214, 20, true, false, false, true);
  Label1->SetText("Paste CSS in IDE.");
  Label2 = PlaceControl<Label>(*this, "Label2", -21, 652, 214, 20, true, false, false, true);
  Label2->SetText("Paste at top of Code/HTML Page.");
  for (DesktopUIControl *hidden : std::initializer_list<DesktopUIControl *>{
           txtCode.get(), txtCSS.get(), Label1.get(), Label2.get()})
    hidden->SetVisible(false);

  Opening = [this] { Event_Opening(); };
}

void winGoogleFonts::Event_Opening() {
  // Done on opening and not in the constructor, because shared_from_this needs a shared_ptr that
  // already owns the window. The count caption is read after this step and before ShowFontCount
  // overwrites the label, since a caption that already held a count would lose its placeholder.
  KQLocalize = std::make_shared<KQLocalization>(
      shared_from_this(), App().FrameworkPath().Child("localization"), "fonts", App().Language());
  // The language's count caption, its "0" standing for the count ("0 Schriften verfügbar",
  // "使用できるフォント: 0").
  countCaption_ = lblFontCount->Text();
  platform::FolderItem file =
      CatalogueFile().IsEmpty()
          ? platform::SpecialFolder::Resources().Child("fonts").Child("google-fonts.json")
          : CatalogueFile();
  std::string text;
  if (file.Exists() && !file.IsFolder())
    text = platform::ReadTextFile(file);
  // With exceptions switched off, a missing, empty or malformed file gives a value that is not an
  // array, and the window opens with an empty list.
  nlohmann::json catalogue = nlohmann::json::parse(text, nullptr, false);
  if (catalogue.is_array()) {
    for (auto &entry : catalogue) {
      if (!entry.is_object() || !entry.contains("family") || !entry["family"].is_string())
        continue;
      // Both lists grow together and entries without a text "family" are left out of both, so that
      // fonts[i] and fontjson[i] describe the same font. LoadedFont depends on this.
      fonts.push_back(entry["family"].get<std::string>());
      fontjson.push_back(entry);
    }
  }
  std::vector<std::vector<std::string>> rows;
  rows.reserve(fonts.size());
  for (const auto &family : fonts)
    rows.push_back({family});
  lstFonts->AddRows(rows);
  ShowFontCount();
}

// Rebuilds the list from fonts, ignoring ASCII case and matching anywhere in the name, so "sans"
// finds "Open Sans". An empty filter is found in every name and brings the whole list back.
// Afterwards a row number no longer equals an index into fonts, which is why LoadedFont looks the
// family up by name.
void winGoogleFonts::txtFontFilter_ActiveTextFired() {
  lstFonts->RemoveAllRows();
  std::string filter = LowerAscii(txtFontFilter->Text());
  std::vector<std::vector<std::string>> rows;
  for (const auto &family : fonts)
    if (LowerAscii(family).find(filter) != std::string::npos)
      rows.push_back({family});
  lstFonts->AddRows(rows);
  ShowFontCount();
}

void winGoogleFonts::ShowFontCount() {
  const std::string count = std::to_string(fonts.size());
  // Only the first '0' is replaced: with 1579 fonts "0 fonts available" becomes "1579 fonts
  // available". A caption without a zero gives way to the English text.
  const size_t zero = countCaption_.find('0');
  lblFontCount->SetText(zero == std::string::npos ? count + " fonts available"
                                                  : countCaption_.substr(0, zero) + count +
                                                        countCaption_.substr(zero + 1));
}

// Falls back to the given text while there is no localization object yet.
std::string winGoogleFonts::L(const std::string &key, const std::string &defaultText) const {
  return KQLocalize ? KQLocalize->LocalizeString(key, defaultText) : defaultText;
}

// Serves both lists. In the dark appearance it paints nothing and returns false; otherwise it
// fills from -1 so that the colour reaches every edge of the cell.
bool winGoogleFonts::lstFonts_PaintCellBackground(platform::Graphics &g) {
  if (platform::IsDarkAppearance())
    return false;
  g.SetDrawingColor(kCellColor);
  g.FillRectangle(-1, -1, g.Width() + 1, g.Height() + 1);
  return true;
}

void winGoogleFonts::lstFonts_SelectionChanged() {
  LoadedFont();
}
void winGoogleFonts::chkEffects_ValueChanged() {
  LoadedFont();
}
// Must not go through LoadedFont, which empties this very list and would drop the selection just
// made.
void winGoogleFonts::lstSubsets_SelectionChanged() {
  BuildURL();
}

std::string winGoogleFonts::SelectedFamily() const {
  int row = lstFonts->SelectedRowIndex();
  return row < 0 ? std::string() : lstFonts->CellTextAt(row, 0);
}

// Joins the captions of the ticked boxes with "|": fire and neon give "&effect=fire|neon". With
// none ticked the result is empty and the parameter disappears from the address.
std::string winGoogleFonts::EffectPart() const {
  std::string names;
  for (size_t i = 0; i < chkEffects.size(); ++i)
    if (chkEffects[i]->Value())
      names += (names.empty() ? "" : "|") + chkEffects[i]->Caption();
  return names.empty() ? names : "&effect=" + names;
}

// Without a selected font the fields keep their last link and rule. For "Open Sans" with the
// subsets latin and greek, the link carries "family=Open%20Sans" and "&subset=latin,greek".
void winGoogleFonts::BuildURL() {
  if (lstFonts->SelectedRowIndex() < 0)
    return;
  std::string family = SelectedFamily();
  std::string link = LinkTemplate();
  ReplaceFirst(link, "$fontname", EncodeComponent(family));
  ReplaceFirst(link, "XXXX", EffectPart());
  std::string subsets;
  for (int r = 0; r < lstSubsets->RowCount(); ++r)
    if (lstSubsets->RowSelectedAt(r))
      subsets += (subsets.empty() ? "" : ",") + lstSubsets->CellTextAt(r, 0);
  ReplaceFirst(link, "YYYY", subsets.empty() ? subsets : "&subset=" + subsets);
  txtCode->SetText(link);
  // A space would split the CSS selector, so the class is ".Open-Sans", while the rule's
  // font-family keeps the real name.
  std::string className = family;
  ReplaceAll(className, " ", "-");
  txtCSS->SetText("." + className + " {\n\tfont-family: \"" + family + "\";\n}");
}

// Clearing the font list can leave no row selected; the early return then keeps the page and the
// subsets that are shown.
void winGoogleFonts::LoadedFont() {
  if (lstFonts->SelectedRowIndex() < 0)
    return;
  std::string family = SelectedFamily();
  auto sample = [&](const std::string &effect, const std::string &cls) {
    std::string block = SampleBlock();
    ReplaceAll(block, "$fontname", family);
    ReplaceFirst(block, "$effect", effect);
    ReplaceAll(block, "$class", cls);
    return block;
  };
  std::string code = sample(L("EffectNone", "Effect: None"), "");
  const std::string effect = L("EffectLabel", "Effect: ");
  for (size_t i = 0; i < chkEffects.size(); ++i) {
    std::string name = chkEffects[i]->Caption();
    // An effect that is not ticked adds only a line break. A ticked "fire" adds a sample block
    // with the class "font-effect-fire", matching the effect requested in the page's stylesheet
    // link.
    code += "\n" + (chkEffects[i]->Value() ? sample(effect + name, "font-effect-" + name) : "");
  }
  std::string page = PreviewTemplate();
  ReplaceFirst(page, "XXXX", EffectPart());
  // The longer placeholder has to go first, since it begins with "$fontname": the other order
  // would leave "_unencoded" behind the name in the style rule. The samples go in last, so their
  // text is not searched for placeholders.
  ReplaceAll(page, "$fontname_unencoded", family);
  ReplaceAll(page, "$fontname", EncodeComponent(family));
  ReplaceFirst(page, "$code", code);
  previewPage_ = page;
  htmlFontViewer->LoadPage(page, platform::FolderItem());

  lstSubsets->RemoveAllRows();
  for (size_t i = 0; i < fonts.size(); ++i) {
    // The first entry with this name supplies the subsets, and the break below ignores later
    // duplicates.
    if (fonts[i] != family)
      continue;
    // A font without "subsets" yields an empty object, which fails the array test and leaves the
    // list empty.
    const auto &subsets = fontjson[i].value("subsets", nlohmann::json::object());
    if (subsets.is_array())
      for (const auto &subset : subsets)
        if (subset.is_string())
          lstSubsets->AddRow(subset.get<std::string>());
    break;
  }
  // Comes last because the link is built from the subset rows, which have just been replaced;
  // before this it would name subsets of the previous font.
  BuildURL();
}

void winGoogleFonts::cmdInsertFont_Pressed() {
  // Everything is checked before anything changes, so a refusal leaves the project as it was.
  auto views = ToolHooks::Current().Views.lock();
  // If the views are gone the name stays empty, and both parts then stay unset, which leads to the
  // same refusal as having no view selected.
  std::string view = views ? views->SelectedViewName() : std::string();
  std::optional<std::string> code, css;
  if (!view.empty()) {
    code = views->ViewPart(view + "_Code");
    css = views->ViewPart(view + "_CSS");
  }
  // Tests whether the parts exist, not whether they hold text: a view with empty code or CSS is
  // accepted.
  if (!code || !css) {
    platform::MessageBox(
        KQLocalize->LocalizeString("SelectViewFirst", "Select a view, and try again."));
    return;
  }
  std::string link = txtCode->Text(), rule = txtCSS->Text();
  if (link.empty()) {
    platform::MessageBox(KQLocalize->LocalizeString("ChooseFontFirst", "Choose a font first."));
    return;
  }
  // The flag tells which part the editor is showing. That part is changed through the editor's
  // text and the other through its stored copy; with any other flag both stored parts are written.
  // In each case the link goes in front of the code and the rule behind the existing CSS, so
  // earlier content is kept.
  std::string flag = views->CodeTypeFlag();
  if (flag == "_Code") {
    views->SetEditorText(link + "\n" + views->EditorText());
    views->SetViewPart(view + "_CSS", *css + "\n\n" + rule);
  } else if (flag == "_CSS") {
    views->SetViewPart(view + "_Code", link + "\n" + *code);
    views->SetEditorText(views->EditorText() + "\n" + rule);
  } else {
    views->SetViewPart(view + "_Code", link + "\n" + *code);
    views->SetViewPart(view + "_CSS", *css + "\n\n" + rule);
  }
  views->SetDirty();
  platform::MessageBox(
      KQLocalize->LocalizeString("FontInsertedSuccessfully", "Font Inserted Successfully!"));
}
