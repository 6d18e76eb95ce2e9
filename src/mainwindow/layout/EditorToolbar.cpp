// Batch 1, first part: the editor toolbar inside mnuBar. The creation order differs from the order
// on screen; where neighbours overlap by a column, the later one lies above.
#include "app/Pictures.h"
#include "mainwindow/layout/LayoutSupport.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/Separator.h"

using mainwindow_layout::Hex;
using mainwindow_layout::Make;
using namespace platform;

namespace {

// A 26 x 26 picture button of the strip: no caption, the kind's colours (background not drawn).
std::shared_ptr<BevelButton> StripButton(winMain &w, const char *name, int left,
                                         const char *anchors, int tab,
                                         std::shared_ptr<Picture> icon, const char *tooltip,
                                         double fontSize = 0, const char *font = nullptr,
                                         bool bold = false) {
  auto b = Make<BevelButton>(w, name, w.mnuBar, 0, left, 62, 26, 26, anchors, tab);
  b->SetBackgroundColor(Hex(0x000000));
  b->SetIcon(std::move(icon));
  b->SetTextColor(Hex(0x000000));
  b->SetTooltip(tooltip);
  if (font)
    b->SetFontName(font);
  if (fontSize > 0)
    b->SetFontSize(fontSize);
  b->SetBold(bold);
  return b;
}

// The two 16 x 16 picture canvases at the strip's right end; they take the focus and the Tab key
// and draw no focus ring over their pictures.
std::shared_ptr<Canvas> StripCanvas(winMain &w, const char *name, int left, int tab,
                                    std::shared_ptr<Picture> backdrop, const char *tooltip) {
  auto c = Make<Canvas>(w, name, w.mnuBar, 0, left, 67, 16, 16, "TR", tab);
  c->SetBackdrop(std::move(backdrop));
  c->SetTooltip(tooltip);
  c->SetAllowFocus(true);
  c->SetAllowTabs(true);
  c->SetAllowFocusRing(false);
  return c;
}

} // namespace

void winMain::CreateEditorToolbar() {
  // Tab order inside mnuBar as declared: bLink first, bFormatHTML last.
  lblCastLocation = Make<Label>(*this, "lblCastLocation", mnuBar, 0, 913, 66, 119, 20, "TR", 19);
  lblCastLocation->SetTextColor(Hex(0x000000));
  lblCastLocation->SetText("Cast Location \u2753");
  lblCastLocation->SetTooltip("Edits & live-runs of the application will emulate to these "
                              "locations.\n***IDE built-In emulator is always used, unless "
                              "disabled.");
  lblCastLocation->SetTextAlignment(TextAlignments::Right);
  bLink = StripButton(*this, "bLink", 324, "LT", 0, link(), "Insert Link", 14);
  bImage = StripButton(*this, "bImage", 349, "LT", 1, img(), "Insert Image", 14);
  bHorizontalRule =
      StripButton(*this, "bHorizontalRule", 374, "LT", 2, hr(), "Insert Horizontal Rule", 9);
  bBulletList = StripButton(*this, "bBulletList", 399, "LT", 3, text_list_bullets(),
                            "Insert Bullet List", 20);
  bEnumeratedList = StripButton(*this, "bEnumeratedList", 424, "LT", 4, text_list_numbers(),
                                "Insert Numbered List", 10);
  bBreak = StripButton(*this, "bBreak", 449, "LT", 5, br(), "Insert Break", 12);
  bParagraph =
      StripButton(*this, "bParagraph", 474, "LT", 6, paragraph(), "Paragraph", 10, "System");
  bNBSP = StripButton(*this, "bNBSP", 499, "LT", 7, space(), "Space", 8, "System", true);
  bScriptInsert =
      StripButton(*this, "bScriptInsert", 274, "LT", 8, script22(), "Insert Script Tag");
  bComments = StripButton(*this, "bComments", 249, "LT", 9, comments(), "Comment/Uncomment", 14);
  // Its icon placement is the one that draws no icon: the picture is kept but not shown.
  bComments->SetIconAlignment(BevelButton::IconAlignments::None);
  Separator6 = Make<Separator>(*this, "Separator6", mnuBar, 0, 237, 63, 6, 24, "LT", 10);
  pmFilters = Make<PopupMenu>(*this, "pmFilters", mnuBar, 0, 4, 65, 231, 22, "LT", 11);
  bNBSP1 =
      StripButton(*this, "bNBSP1", 524, "LT", 12, fonts22(), "Google Fonts", 8, "System", true);
  bCordova = StripButton(*this, "bCordova", 860, "TR", 14, CordovaGrey22(),
                         "Insert Cordova Initialization Template", 8, "System", true);
  bCordova->SetVisible(false);
  bInsertCenter = StripButton(*this, "bInsertCenter", 299, "LT", 15, center(), "Insert Center Tag");
  cReloadApplicationSource = StripCanvas(*this, "cReloadApplicationSource", 1247, 16, refresh16(),
                                         "Regenerate Application Source");
  bFire = StripCanvas(*this, "bFire", 1226, 17, fire16(), "Live Load Application");
  pmCastLocation = Make<PopupMenu>(*this, "pmCastLocation", mnuBar, 0, 1033, 64, 185, 22, "TR", 18);
  pmCastLocation->SetInitialValue("IDE Emulator\nMulti-Device Emulator");
  pmCastLocation->SetSelectedRowIndex(0);
  Separator5 = Make<Separator>(*this, "Separator5", mnuBar, 0, 915, 63, 6, 24, "TR", 13);
  bAICompletion = StripButton(*this, "bAICompletion", 889, "TR", 20, watchfuleye22(),
                              "Zentavo AI Code Completion", 8, "System", true);
  bAICompletion->SetAllowFocus(true);
  bAICompletion->SetVisible(false);
  bFormatHTML = StripButton(*this, "bFormatHTML", 559, "LT", 21, indent22(), "Format HTML", 8,
                            "System", true);
}
