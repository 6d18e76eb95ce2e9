/*
 * Connects the main window's code editor, scroll bars, context menu and toolbar buttons to a
 * CodePane. Attach creates the pane, whose constructor fills empty host callbacks from the
 * window's controls, and then binds the handlers. A text change arms a one-shot timer; when it
 * fires, the preview may be pushed and the completion tree is rebuilt, while changes raised as a
 * part tab loads are ignored. Toolbar and menu insertions go through the editor's selection and
 * then report the project as changed. An AI answer arrives through a callback, which drops it if
 * the pane is gone or the view or part has changed.
 */
#include "mainwindow/codepane/CodePane.h"

#include <cctype>
#include <string_view>

#include "app/App.h"
#include "canvas/CanvasObject.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "codepane/HTMLIndent.h"
#include "editor/assist/AutocompleteOptions.h"
#include "editor/assist/PrefixTrie.h"
#include "editor/control/CodeEditField.h"
#include "editor/text/EditFieldGlobals.h"
#include "mainwindow/shell/winMain.h"
#include "platform/core/Text.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/TextField.h"
#include "platform/sys/Timer.h"

using platform::Color;
using platform::EqualsCI;

namespace {

// The contextual menu's placeholder items and what each inserts.
const std::pair<const char *, const char *> kPlaceholderItems[] = {
    {"Insert App Name", "<!-- AppName -->"},
    {"Insert App Version", "<!-- AppVersion -->"},
    {"Force Android Theme", "<!-- ForceAndroid -->"},
    {"Force iOS Theme", "<!-- ForceiOS -->"},
};

// How long the editor must be still before the preview push and the word tree follow a change.
constexpr int kLiveDelayMs = 100;

} // namespace

// Binding is a separate step after construction because Bind calls weak_from_this, which yields an
// empty pointer until a shared_ptr owns the object. The handlers hold weak pointers, so the caller
// must keep the returned pointer for as long as the pane should respond.
std::shared_ptr<CodePane> CodePane::Attach(winMain &window, CodePaneHost host) {
  auto pane = std::make_shared<CodePane>(window, std::move(host));
  pane->Bind();
  // Bound after the editor opened: its opening colour is set now.
  if (window.IsOpen())
    pane->txtCode_Open();
  return pane;
}

// Callbacks filled in here read the window's controls at each call, so they give the current
// values rather than those at construction. Callbacks the host did supply are left as they are.
CodePane::CodePane(winMain &window, CodePaneHost host) : w_(window), host_(std::move(host)) {
  if (host_.HelpFile.IsEmpty())
    host_.HelpFile = KeywordHelpFile();
  // What the window's own controls tell, unless the host says otherwise.
  auto column0 = [](const std::shared_ptr<platform::ListBox> &list) {
    // The shared pointer is captured by value, so the list outlives any call. A null list gives an
    // empty vector.
    return [list] {
      std::vector<std::string> texts;
      for (int row = 0; list && row < list->RowCount(); ++row)
        texts.push_back(list->CellTextAt(row, 0));
      return texts;
    };
  };
  if (!host_.ElementIds)
    host_.ElementIds = column0(w_.lbObjects);
  if (!host_.FunctionNames)
    host_.FunctionNames = column0(w_.lstMethodsAll);
  if (!host_.AppName)
    host_.AppName = [field = w_.txtAppName] { return field ? field->Text() : std::string(); };
  if (!host_.AppVersion)
    host_.AppVersion = [field = w_.txtAppVersion] { return field ? field->Text() : std::string(); };
  if (!host_.DebugShowing)
    host_.DebugShowing = [bar = w_.consoledebugbar] { return bar && bar->Visible(); };
  // The editor completes from the window's tree, which the start-up loader fills with the
  // built-in words and each change rebuilds; a window made without the loader starts with them.
  if (!w_.MyAutoComplete)
    w_.MyAutoComplete = CodePaneLive::BuildWordTree({}, {}, "");
}

CodePane::~CodePane() = default;

void CodePane::Bind() {
  std::weak_ptr<CodePane> weak = weak_from_this();
  // Wraps a handler so that it locks the pane for the length of the call. Once the pane is gone, a
  // handler with a result returns a default value, such as false or a null pointer, and a void one
  // does nothing.
  auto with = [weak](auto f) {
    return [weak, f](auto &&...args) {
      if (auto p = weak.lock())
        return f(*p, std::forward<decltype(args)>(args)...);
      using R = decltype(f(std::declval<CodePane &>(), std::forward<decltype(args)>(args)...));
      if constexpr (!std::is_void_v<R>)
        return R{};
    };
  };

  // Created switched off, since nothing is due until a text change arms it through
  // txtCode_TextChanged.
  liveTimer_ = std::make_unique<platform::Timer>();
  liveTimer_->SetRunMode(platform::Timer::RunModes::Off);
  liveTimer_->SetPeriod(kLiveDelayMs);
  liveTimer_->Action = with([](CodePane &p) { p.RunLiveWork(); });

  CodeEditField &e = *w_.txtCode;
  // The views pane loads and stores the parts; this pane's work follows its handlers.
  e.TextChanged = [weak, then = e.TextChanged] {
    if (then)
      then();
    if (auto p = weak.lock())
      p->txtCode_TextChanged();
  };
  w_.CodeView->ObjectSelected =
      [weak, then = w_.CodeView->ObjectSelected](const QRVAdvancedCanvas::ObjectPtr &tab) {
        auto p = weak.lock();
        // The earlier handler loads the part's text into the editor, which can raise TextChanged.
        // The flag makes txtCode_TextChanged ignore that, so loading a part doesn't count as an
        // edit.
        if (p)
          p->loadingPart_ = true;
        try {
          if (then)
            then(tab);
        } catch (...) {
          // The flag must be cleared on a throw as well, or later typing would no longer reach the
          // preview or the word tree.
          if (p)
            p->loadingPart_ = false;
          throw;
        }
        if (!p)
          return;
        p->loadingPart_ = false;
        if (tab)
          p->PartShown(tab->ObjectSuper);
      };
  e.KeyDown = with([](CodePane &p, const std::string &key) { return p.txtCode_KeyDown(key); });
  e.KeyUp = [weak, then = e.KeyUp](const std::string &key) {
    auto p = weak.lock();
    // Worked out before txtCode_KeyUp runs, because that call clears tabPressed_. The release of a
    // Tab this pane inserted is then kept from the earlier KeyUp handler, while other keys still
    // reach it.
    const bool tabRelease = p && p->tabPressed_ && key == "\t";
    if (p)
      p->txtCode_KeyUp(key);
    if (!tabRelease && then)
      then(key);
  };
  e.MouseDown = with([](CodePane &p, int x, int y) { return p.txtCode_MouseDown(x, y); });
  e.ShouldTriggerAutocomplete = with([](CodePane &p, const std::string &key, bool has) {
    return p.txtCode_ShouldTriggerAutocomplete(key, has);
  });
  e.AutocompleteOptionsForPrefix = with([](CodePane &p, const std::string &prefix) {
    return p.txtCode_AutocompleteOptionsForPrefix(prefix);
  });
  e.PaintBelowLine = with([](CodePane &p, int64_t line, platform::Graphics &g, int x, int y, int w,
                             int h) { p.txtCode_PaintBelowLine(line, g, x, y, w, h); });
  e.ConstructContextualMenu =
      with([](CodePane &p, const std::shared_ptr<platform::DesktopMenuItem> &base, int, int) {
        return p.txtCode_ConstructContextualMenu(base);
      });
  e.Open = with([](CodePane &p) { p.txtCode_Open(); });
  e.WordUnderMouse =
      with([](CodePane &p, const std::string &word) { p.txtCode_WordUnderMouse(word); });
  w_.sbVert->ValueChanged =
      with([](CodePane &p) { p.w_.txtCode->SetScrollPosition(p.w_.sbVert->Value()); });
  w_.sbHoriz->ValueChanged =
      with([](CodePane &p) { p.w_.txtCode->SetScrollPositionX(p.w_.sbHoriz->Value()); });
  w_.cCorner->Paint = [](platform::Graphics &g, const std::vector<platform::Rect> &) {
    g.SetDrawingColor(Color::RGB(200, 200, 200));
    g.FillRectangle(0, 0, g.Width(), g.Height());
  };

  using B = Snippets::Button;
  const std::pair<std::shared_ptr<platform::BevelButton> winMain::*, B> snippetButtons[] = {
      {&winMain::bLink, B::Link},
      {&winMain::bImage, B::Image},
      {&winMain::bHorizontalRule, B::HorizontalRule},
      {&winMain::bBreak, B::Break},
      {&winMain::bNBSP, B::NBSP},
      {&winMain::bBulletList, B::BulletList},
      {&winMain::bEnumeratedList, B::EnumeratedList},
      {&winMain::bParagraph, B::Paragraph},
      {&winMain::bScriptInsert, B::ScriptInsert},
      {&winMain::bInsertCenter, B::InsertCenter},
      {&winMain::bComments, B::Comments},
  };
  // The init-capture copies the button into the lambda, as C++17 does not let a structured binding
  // be captured by its own name.
  for (const auto &[member, button] : snippetButtons)
    (w_.*member)->Pressed = with([button = button](CodePane &p) { p.SnippetPressed(button); });
  w_.bCordova->Pressed = with([](CodePane &p) { p.bCordova_Pressed(); });
  w_.bNBSP1->Pressed = with([](CodePane &p) { p.bNBSP1_Pressed(); });
  w_.bFormatHTML->Pressed = with([](CodePane &p) { p.bFormatHTML_Pressed(); });
  w_.bAICompletion->Pressed = with([](CodePane &p) { p.bAICompletion_Pressed(); });
}

// Without a host callback the flag is empty and matches none of the part names, so work tied to a
// part, such as the preview push, is skipped.
std::string CodePane::Flag() const {
  return host_.CodeTypeFlag ? host_.CodeTypeFlag() : "";
}

std::string CodePane::L(const std::string &key, const std::string &fallback) const {
  return host_.LocalizeString ? host_.LocalizeString(key, fallback) : fallback;
}

void CodePane::Message(const std::string &key, const std::string &fallback) const {
  if (host_.ShowMessage)
    host_.ShowMessage(L(key, fallback));
  else
    platform::MessageBox(L(key, fallback));
}

void CodePane::Dirty() const {
  if (host_.SetDirty)
    host_.SetDirty();
}

// ---- The part tabs.

void CodePane::PartShown(const std::string &part) {
  // With no view selected the method ends here, so neither the controls nor the preview change.
  if (!host_.SelectedViewName || host_.SelectedViewName().empty())
    return;
  const bool code = EqualsCI(part, "_Code"), scripts = EqualsCI(part, "_Scripts"),
             css = EqualsCI(part, "_CSS");
  // For a part other than these three, the controls and the editor's height stay as the last part
  // left them, but the preview reload below can still happen.
  if (code || scripts || css) {
    w_.bFormatHTML->SetEnabled(code);
    w_.bAICompletion->SetVisible(true);
    w_.bCordova->SetVisible(scripts);
    w_.bScriptInsert->SetEnabled(code);
    w_.LbControls->SetEnabled(code);
    w_.cssHelperPad->SetVisible(css);
    // The holder is stretched from its own top down to whatever sits beneath it. With a top of 40
    // and a helper pad at 400, the height becomes 360. The CSS pad takes precedence over the debug
    // bar when both apply.
    const int top = w_.cEditorHolder->Top();
    if (css)
      w_.cEditorHolder->SetHeight(w_.cssHelperPad->Top() - top);
    else if (host_.DebugShowing && host_.DebugShowing())
      w_.cEditorHolder->SetHeight(w_.consoledebugbar->Top() - top);
    else
      w_.cEditorHolder->SetHeight(w_.TabPanel2->Height());
  }
  if (w_.chkRefreshTabs->Value() && host_.ReloadPreview)
    host_.ReloadPreview(w_.pmCastLocation->SelectedRowIndex());
}

// ---- The text change and the work that follows it.

void CodePane::txtCode_TextChanged() {
  if (loadingPart_)
    return;
  // Each change restarts the wait, so a burst of typing leads to one run. Changes at 0, 60 and 120
  // ms give a single run at about 220 ms.
  livePending_ = true;
  liveTimer_->SetRunMode(platform::Timer::RunModes::Single);
  liveTimer_->Reset();
}

void CodePane::RunLiveWork() {
  if (!livePending_)
    return;
  // The pending mark and the timer are cleared before the work starts, so a change raised during
  // the work can arm the timer again instead of being wiped out at the end.
  livePending_ = false;
  liveTimer_->SetRunMode(platform::Timer::RunModes::Off);
  const std::string text = w_.txtCode->Text();
  w_.bCordova->SetEnabled(Snippets::DeviceReadyTemplateAllowed(text));
  // The push needs the _Code part, the refresh box ticked and a host that accepts scripts. The
  // word tree below is rebuilt whichever part is open.
  if (EqualsCI(Flag(), "_Code") && w_.chkRefreshTabs->Value() && host_.PushScript) {
    const std::string markup = CodePaneLive::PreviewMarkup(
        text, host_.Assets ? host_.Assets() : std::vector<CodePaneLive::Asset>{},
        host_.AppName ? host_.AppName() : "", host_.AppVersion ? host_.AppVersion() : "");
    host_.PushScript(w_.pmCastLocation->SelectedRowIndex(), CodePaneLive::BodyScript(markup));
  }
  RebuildWords();
}

// Replaces the whole tree rather than adding to it, so words that no longer occur drop out. While
// the host reports that it is loading, the view texts are left out, but element ids and function
// names still go in.
void CodePane::RebuildWords() {
  std::string viewWords;
  if (!(host_.LoadingApp && host_.LoadingApp()) && host_.ViewTexts)
    viewWords = CodePaneLive::ViewWords(host_.ViewTexts());
  w_.MyAutoComplete = CodePaneLive::BuildWordTree(
      host_.ElementIds ? host_.ElementIds() : std::vector<std::string>{},
      host_.FunctionNames ? host_.FunctionNames() : std::vector<std::string>{}, viewWords);
}

// ---- The editor's own events.

namespace {
// Whether a key can change the editor's text: moving the caret, selecting and copying cannot,
// and they leave the project as it was.
bool KeyMayEdit(const std::string &key) {
  // Judged by the first byte, with an empty key counted as 0 and so as no edit. The unsigned cast
  // matters because std::tolower is undefined for negative values, which bytes above 127 could be
  // where char is signed.
  const unsigned char code = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  switch (code) {
  case 0:
  case 1:
  case 4:
  case 11:
  case 12:
  case 28:
  case 29:
  case 30:
  case 31:
    return false;
  default:
    break;
  }
  // With Control held, a single-byte key counts as an edit only if it is x, v, z or y in either
  // case. Ctrl+C and Ctrl+Space therefore leave the project unmarked, while Ctrl+V marks it.
  if (platform::Keyboard::ControlKey() && key.size() == 1)
    return std::string_view("xvzy").find(static_cast<char>(std::tolower(code))) !=
           std::string_view::npos;
  return true;
}
} // namespace

bool CodePane::txtCode_KeyDown(const std::string &key) {
  if (KeyMayEdit(key))
    Dirty();
  CodeEditField &e = *w_.txtCode;
  // While AutoCompleteDone is false, Tab is left to the editor. Otherwise the tab is inserted
  // here, the position after the insertion is stored, and the result is true.
  if (key != "\t" || !e.AutoCompleteDone)
    return false;
  e.SetSelText("\t");
  tabCaret_ = e.SelStart();
  tabPressed_ = true;
  return true;
}

// Second half of the Tab handling: puts focus and caret back to where txtCode_KeyDown left them.
// It acts once per inserted tab, since the mark is cleared first.
void CodePane::txtCode_KeyUp(const std::string &key) {
  if (!tabPressed_ || key != "\t")
    return;
  tabPressed_ = false;
  CodeEditField &e = *w_.txtCode;
  e.SetFocus();
  e.SetSelStart(tabCaret_);
  e.SetCaretPos(tabCaret_);
  e.Redraw();
  e.RedrawCaret();
}

bool CodePane::txtCode_MouseDown(int, int) {
  // Ends the completion state on a click, so the next Tab is inserted as a tab by txtCode_KeyDown.
  w_.txtCode->AutoCompleteDone = true;
  w_.txtCode->SetFocus();
  return false;
}

bool CodePane::txtCode_ShouldTriggerAutocomplete(const std::string &key, bool hasOptions) {
  return platform::Keyboard::ControlKey() && key == " " && hasOptions;
}

// The result is an object even when there is no tree; it then carries the prefix and no words. The
// tree lookup is also handed LongestCommonPrefix to fill in.
std::shared_ptr<AutocompleteOptions>
CodePane::txtCode_AutocompleteOptionsForPrefix(const std::string &prefix) {
  auto options = std::make_shared<AutocompleteOptions>();
  options->Prefix = prefix;
  if (w_.MyAutoComplete)
    options->Options = w_.MyAutoComplete->wordsForPrefix(prefix, options->LongestCommonPrefix);
  return options;
}

void CodePane::txtCode_PaintBelowLine(int64_t line, platform::Graphics &g, int x, int y, int w,
                                      int h) {
  if (line != w_.txtCode->CaretLine())
    return;
  g.SetDrawingColor(Color::RGB(204, 204, 204));
  // The lower line is drawn one pixel inside the row: for y 32 and h 16 it lies at 47, and the
  // upper one at 32.
  g.DrawLine(x, y + h - 1, x + w, y + h - 1);
  g.DrawLine(x, y, x + w, y);
}

bool CodePane::txtCode_ConstructContextualMenu(
    const std::shared_ptr<platform::DesktopMenuItem> &base) {
  const std::string text = w_.txtCode->Text();
  // The theme items are offered only in the _Code part and only while neither theme comment is in
  // the text, so choosing one hides both next time.
  const bool force = EqualsCI(Flag(), "_Code") &&
                     platform::FindCI(text, "<!-- ForceAndroid -->") == std::string::npos &&
                     platform::FindCI(text, "<!-- ForceiOS -->") == std::string::npos;
  std::weak_ptr<CodePane> weak = weak_from_this();
  // Relies on the order of kPlaceholderItems: the first two entries are offered in any part, the
  // last two only when force holds. A new entry has to respect that split, and the counts here
  // must follow.
  for (size_t i = 0; i < (force ? 4u : 2u); ++i) {
    auto item = std::make_shared<platform::DesktopMenuItem>(kPlaceholderItems[i].first);
    item->MenuItemSelected = [weak, label = std::string(kPlaceholderItems[i].first)] {
      if (auto p = weak.lock())
        return p->txtCode_ContextualMenuItemSelected(label);
      return false;
    };
    base->AddMenu(item);
  }
  return false;
}

bool CodePane::txtCode_ContextualMenuItemSelected(const std::string &itemText) {
  for (const auto &[label, comment] : kPlaceholderItems)
    if (EqualsCI(itemText, label)) {
      // Any selected text is replaced by the comment; with no selection it goes in at the caret.
      w_.txtCode->SetSelText(comment);
      Dirty();
      return true;
    }
  return false;
}

void CodePane::txtCode_Open() {
  w_.txtCode->SetBackColor(EditFieldGlobals::IsDarkMode() ? Color::RGB(255, 255, 255)
                                                          : Color::RGB(245, 245, 245));
}

void CodePane::txtCode_WordUnderMouse(const std::string &word) {
  const std::string cleaned = KeywordHover::CleanWord(word);
  // A blank word returns early and leaves the previous swatch and tooltip showing.
  if (platform::Trim(cleaned).empty())
    return;
  // Only a word that yields a colour redraws the swatch; other words keep the last colour but
  // still update the tooltip.
  if (auto colour = KeywordHover::SwatchColor(cleaned)) {
    platform::Canvas &swatch = *w_.cColorHoverCode;
    // The lower bound of 1 keeps the picture at a usable size while the canvas has no width or
    // height.
    auto picture = std::make_shared<platform::Picture>(std::max(1, swatch.Width()),
                                                       std::max(1, swatch.Height()));
    platform::Graphics &g = picture->Graphics();
    g.SetDrawingColor(*colour);
    g.FillRectangle(0, 0, picture->Width(), picture->Height());
    g.SetDrawingColor(Color::RGB(0, 0, 0));
    g.DrawRectangle(0, 0, picture->Width(), picture->Height());
    swatch.SetBackdrop(picture);
  }
  w_.txtCode->SetTooltip(KeywordHover::ToolTip(KeywordHelp.Lookup(host_.HelpFile, cleaned)));
}

// ---- The toolbar.

void CodePane::Apply(const Snippets::Insert &insert) {
  CodeEditField &e = *w_.txtCode;
  // Read before the insertion, because insert.Caret is an offset within the inserted text. With a
  // start of 20 and a Caret of 9, the caret ends up at 29. Without a Caret it stays where the
  // insertion leaves it.
  const int64_t start = e.SelStart();
  e.SetSelText(insert.Text);
  if (insert.Caret) {
    e.SetSelStart(start + static_cast<int64_t>(*insert.Caret));
    e.SetSelLength(0);
  }
  e.RedrawCaret();
  Dirty();
}

void CodePane::InsertCustomCode(const std::string &snippet) {
  Apply(Snippets::CustomCode(snippet));
}

void CodePane::SnippetPressed(Snippets::Button button) {
  // When no insert comes back for this button, part and selection, the text is untouched and the
  // project is not marked as changed.
  if (auto insert = Snippets::ForButton(button, Flag(), w_.txtCode->SelText()))
    Apply(*insert);
}

void CodePane::bCordova_Pressed() {
  CodeEditField &e = *w_.txtCode;
  // Called with an empty text purely as a test of whether the current part takes the template; its
  // result is not used for the edit.
  if (!Snippets::WithDeviceReadyTemplate(Flag(), ""))
    return;
  // Put first as one edit, so the undo history stays.
  e.SetSelStart(0);
  e.SetSelLength(0);
  e.SetSelText(std::string(Snippets::kDeviceReadyTemplate) + "\n\n");
  e.SetSelStart(0);
  e.SetSelLength(0);
  Dirty();
}

void CodePane::bNBSP1_Pressed() {
  // With a view selected but no font browser supplied by the host, the press does nothing. The
  // message is kept for the case of no selected view.
  if (host_.SelectedViewName && !host_.SelectedViewName().empty()) {
    if (host_.ShowFontBrowser)
      host_.ShowFontBrowser();
    return;
  }
  Message("SelectViewTryAgain", "Select a view, and try again.");
}

void CodePane::bFormatHTML_Pressed() {
  CodeEditField &e = *w_.txtCode;
  const std::string text = e.Text();
  const std::string indented = HTMLIndent::FixIndention(text);
  // Text that is already indented leaves no undo step, keeps the caret in place and does not mark
  // the project as changed.
  if (indented == text)
    return;
  // The whole text as one edit that can be undone.
  e.SetSelStart(0);
  e.SetSelLength(e.TextLength());
  e.SetSelText(indented);
  e.SetSelStart(0);
  e.SetSelLength(0);
  Dirty();
}

bool CodePane::AIBusy() const {
  return aiPending_;
}

void CodePane::bAICompletion_Pressed() {
  // The guard must come before ai_ is replaced below, since that destroys the former client, which
  // may still have a request under way.
  if (AIBusy())
    return;
  CodeEditField &e = *w_.txtCode;
  // A selection narrows the prompt to itself; otherwise the whole text is sent. The insertion
  // point is the end of the selection, so a start of 100 and a length of 25 give 125.
  const bool selection = e.SelLength() > 0;
  const std::string prompt = selection ? e.SelText() : e.Text();
  const int64_t insertAt = e.SelStart() + e.SelLength();
  const std::string view = host_.SelectedViewName ? host_.SelectedViewName() : "";
  const std::string part = Flag();
  CodeAISettings settings;
  if (host_.AISettings) {
    settings = host_.AISettings();
  } else {
    try {
      settings = LoadCodeAISettings(App().FrameworkPath());
    } catch (const std::exception &) {
      // No application or data folder yet: no service, and the press says so.
    }
  }
  ai_ = std::make_unique<KQCodeAI>(std::move(settings));
  if (!AICAFile.empty())
    ai_->SetCAFile(AICAFile);
  std::weak_ptr<CodePane> weak = weak_from_this();
  // Set before the request goes out, so that an answer delivered during the call itself would
  // still clear it afterwards.
  aiPending_ = true;
  ai_->RequestSuggestion(
      CodeAILanguage(part), prompt,
      [weak, selection, insertAt, view, part](const CodeAIAnswer &answer) {
        auto p = weak.lock();
        if (!p)
          return;
        // Still busy while a message shows, so that no second press replaces the client whose
        // answer this is.
        struct Done {
          CodePane &pane;
          // Runs on each way out of the callback, early returns included. As done is declared
          // after p, it is destroyed first, while p still keeps the pane alive.
          ~Done() { pane.aiPending_ = false; }
        } done{*p};
        using Kind = CodeAIAnswer::Kind;
        if (answer.Result == Kind::Failed)
          return p->Message("AICouldNotBeContacted",
                            "The AI could not be contacted. Please try again later.");
        if (answer.Result == Kind::NoSuggestion)
          return p->Message("NoAICodeSuggestions",
                            "No code suggestions were returned. Add more details.");
        // The answer belongs to the part it was asked for.
        const std::string nowView = p->host_.SelectedViewName ? p->host_.SelectedViewName() : "";
        // Compares with the view and part noted at the press. If the user has moved on, the code
        // is dropped without a message rather than put into another text.
        if (nowView != view || p->Flag() != part)
          return;
        CodeEditField &e = *p->w_.txtCode;
        const int64_t length = e.TextLength();
        // The text may have shrunk during the wait, so the position is capped: 125 in a text now
        // 90 long becomes 90. Without a selection the code goes at the end. The zero length set
        // next means the prompt itself is not overwritten.
        e.SetSelStart(selection ? std::min(insertAt, length) : length);
        e.SetSelLength(0);
        e.SetSelText(answer.Code);
        e.SetScrollPosition(e.TextLength());
        p->Dirty();
      });
}
