/*
 * Lets the user translate one view's localization files phrase by phrase and writes the result
 * into the target language's folder beside the source folder. Choosing a folder lists its keys,
 * and choosing a key reads the controls, strings and menu files into three lists whose row tags
 * keep the names needed for writing. A run is a chain: Send notes the asked list and row, starts a
 * timer and asks the page; the answer handler ends that request, fills the cell and, while the
 * automatic box is set, sends the next row. EndRun clears the request's state.
 */
#include "localizer/winLocalizer.h"

#include "app/App.h"
#include "chrome/winDefaultLanguage.h"
#include "localization/KQLocalization.h"
#include "localization/LocalizationFiles.h"
#include "localizer/QRVAutoTranslate.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/PushButton.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TextStream.h"
#include "platform/script/ScriptEngine.h"
#include "platform/sys/Runtime.h"

#include <set>

using platform::FolderItem;
using platform::ListBox;
using LF = LocalizationFiles;

namespace {

// Mark in the fourth column of lstControls. When an automatic run moves on to a row that carries
// it, the phrase is copied as its translation and not sent.
const char *const kStatic = "- Static -";

// Column of the phrase and of the translation in each list.
constexpr int kControlsPhrase = 1, kControlsTranslation = 2, kControlsStatic = 3;
constexpr int kPhrase = 0, kTranslation = 1;

std::string Tag(const ListBox &list, int row) {
  const std::any &tag = list.RowTagAt(row);
  const std::string *text = std::any_cast<std::string>(&tag);
  return text ? *text : std::string();
}

// The lines of a file; an empty text has none.
std::vector<std::string> Lines(const std::string &text) {
  if (text.empty())
    return {};
  return LF::SplitLines(text);
}

// The text between the line's n-th and (n+1)-th double quote (n from 0); empty when missing.
std::string Quoted(const std::string &line, int n) {
  // npos stands for "no quote found yet", so the first search begins at 0 and later ones just
  // after the previous quote. In Label("a", "b") n 0 gives a, n 1 the text between the two strings
  // and n 2 gives b.
  size_t at = std::string::npos;
  for (int i = 0; i <= n; ++i) {
    at = line.find('"', at == std::string::npos ? 0 : at + 1);
    if (at == std::string::npos)
      return {};
  }
  size_t end = line.find('"', at + 1);
  if (end == std::string::npos)
    return {};
  return line.substr(at + 1, end - at - 1);
}

// A controls line as the engine reads it (a text may hold quotes up to the closing `")`), or
// by its quotes when the engine would refuse it.
void ControlsLineParts(const std::string &line, std::string &name, std::string &phrase) {
  platform::ScriptCall call;
  bool isCall = false;
  platform::ScriptErrorCode code;
  std::string summary;
  int column = 0;
  if (platform::ScriptEngine::ParseLine(line, call, isCall, code, summary, column) && isCall) {
    name = call.Reference;
    phrase = call.Text;
    return;
  }
  name = Quoted(line, 0);
  phrase = Quoted(line, 2);
}

// A strings line as the engine reads it: the text after `="` up to the line's last quote.
std::string StringsPhrase(const std::string &line) {
  size_t open = line.find("=\"");
  size_t close = line.rfind('"');
  // open is the equals sign and open + 1 the opening quote, so a closing quote must lie at open +
  // 2 or later. The line k="a "b" c" gives a "b" c, and k="" gives an empty phrase.
  if (open != std::string::npos && close != std::string::npos && close >= open + 2)
    return line.substr(open + 2, close - open - 2);
  return Quoted(line, 0);
}

// A row without a translation falls back to its source phrase, so a partly translated view still
// writes a text for each listed entry.
std::string TextOrPhrase(const ListBox &list, int row, int phraseColumn, int translationColumn) {
  std::string text = list.CellTextAt(row, translationColumn);
  return text.empty() ? list.CellTextAt(row, phraseColumn) : text;
}

} // namespace

// ---- Settings and the instance -------------------------------------------------------------

int &winLocalizer::AnswerTimeoutMilliseconds() {
  // Handed out by reference so that a caller can change it; Send reads it anew for each request.
  static int ms = 20000;
  return ms;
}

const std::vector<std::string> &winLocalizer::TargetLanguages() {
  // The first code is the target when the window opens. The chosen code goes into the request
  // address and also decides the target folder, through TargetFolderName.
  static const std::vector<std::string> codes = {
      "af",    "sq", "am", "ar", "hy", "az",  "eu", "be", "bn",  "bs", "bg", "ca", "ceb", "zh-CN",
      "zh-TW", "co", "hr", "cs", "da", "nl",  "en", "eo", "et",  "fi", "fr", "fy", "gl",  "ka",
      "de",    "el", "gu", "ht", "ha", "haw", "he", "hi", "hmn", "hu", "is", "ig", "id",  "ga",
      "it",    "ja", "jv", "kn", "kk", "km",  "rw", "ko", "ku",  "ky", "lo", "lv", "lt",  "lb",
      "mk",    "mg", "ms", "ml", "mt", "mi",  "mr", "mn", "my",  "ne", "no", "ny", "or",  "ps",
      "fa",    "pl", "pt", "pa", "ro", "ru",  "sm", "gd", "sr",  "st", "sn", "sd", "si",  "sk",
      "sl",    "so", "es", "su", "sw", "sv",  "tl", "tg", "ta",  "tt", "te", "th", "tr",  "tk",
      "uk",    "ur", "ug", "uz", "vi", "cy",  "xh", "yi", "yo",  "zu"};
  return codes;
}

namespace {
std::weak_ptr<class winLocalizer> &Instance() {
  // Weak, so this slot does not keep a window alive; when the last owner lets go, the next call
  // builds a new one.
  static std::weak_ptr<class winLocalizer> instance;
  return instance;
}
} // namespace

// This function shares its name with the class and hides it, so the type has to be written as
// class winLocalizer here.
std::shared_ptr<class winLocalizer> winLocalizer() {
  auto window = Instance().lock();
  if (!window) {
    window = std::make_shared<class winLocalizer>();
    Instance() = window;
  }
  return window;
}

void ShowLocalizer() {
  winLocalizer()->Show();
}

// ---- The window ----------------------------------------------------------------------------

winLocalizer::winLocalizer() {
  SetTitle("Zentavo Application Localization Tool");
  SetType(Types::Document);
  SetBounds(0, 0, 1660, 600);
  SetMinimumWidth(64);
  SetMinimumHeight(64);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
  SetResizeable(true);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetPlacement(Placements::MainScreen);
  SetBackgroundColor(platform::Color(245, 245, 245));
  SetHasBackgroundColor(false);
  CreateControls();

  Opening = [this] { Event_Opening(); };
  Closed = [this] {
    // Ends the request first, so the answer timer cannot report a missing answer for a closed
    // window.
    EndRun();
    // The next use makes a fresh window.
    Instance().reset();
  };
}

winLocalizer::~winLocalizer() {
  if (answerTimer_)
    platform::Runtime::RemoveSource(answerTimer_);
}

void winLocalizer::CreateControls() {
  auto place = [this](const std::shared_ptr<platform::DesktopUIControl> &control, const char *name,
                      int left, int top, int width, int height) {
    control->SetName(name);
    control->SetBounds(left, top, width, height);
    AddControl(control);
  };
  auto list = [&](const char *name, int left, int top, int width, int height,
                  std::vector<std::string> headings) {
    auto box = std::make_shared<ListBox>();
    box->SetColumnCount(static_cast<int>(headings.size()));
    box->SetHasHeader(true);
    for (size_t i = 0; i < headings.size(); ++i)
      box->SetHeaderAt(static_cast<int>(i), headings[i]);
    box->SetHasVerticalScrollbar(true);
    place(box, name, left, top, width, height);
    return box;
  };
  auto label = [&](const char *name, const char *text, int left, int top, int width, int height) {
    auto l = std::make_shared<platform::Label>();
    l->SetText(text);
    l->SetTextColor(platform::Color(0, 0, 0));
    place(l, name, left, top, width, height);
    return l;
  };
  auto button = [&](const char *name, const char *caption, int left, int top, int width,
                    int height) {
    auto b = std::make_shared<platform::PushButton>();
    b->SetCaption(caption);
    place(b, name, left, top, width, height);
    return b;
  };

  pmTranslationTarget = std::make_shared<platform::PopupMenu>();
  pmTranslationTarget->AddRows(TargetLanguages());
  pmTranslationTarget->SetSelectedRowIndex(0);
  place(pmTranslationTarget, "pmTranslationTarget", 429, 20, 88, 22);

  lstControls = list("lstControls", 20, 61, 860, 233, {"Type", "Phrase", "Translation", "Static"});
  lstControls->SetColumnWidths("100,40%,40%,*");
  lstStrings = list("lstStrings", 20, 299, 860, 255, {"Phrase", "Translation"});
  lblTarget = label("lblTarget", "Target:", 429, 0, 54, 20);

  pmAvailLocFiles = std::make_shared<platform::PopupMenu>();
  place(pmAvailLocFiles, "pmAvailLocFiles", 237, 20, 180, 22);
  lblViews = label("lblViews", "Available Views:", 237, 0, 110, 20);

  pbTranslating = std::make_shared<platform::ProgressBar>();
  pbTranslating->SetMaximumValue(0); // indeterminate
  pbTranslating->SetVisible(false);
  place(pbTranslating, "pbTranslating", 20, 569, 526, 20);
  pbTranslating->SetLockTop(false);
  pbTranslating->SetLockBottom(true);

  btnBrowse = button("btnBrowse", "Browse for en-us LOCdir", 20, 21, 205, 22);
  pbTranslate = button("pbTranslate", "Translate", 692, 20, 170, 22);
  pbSaveLocFile = button("pbSaveLocFile", "Save Localization Files", 1470, 566, 170, 22);
  pbSaveLocFile->SetLockLeft(false);
  pbSaveLocFile->SetLockTop(false);
  pbSaveLocFile->SetLockRight(true);
  pbSaveLocFile->SetLockBottom(true);
  PushButton5 = button("PushButton5", "Save Templates", 1072, 21, 170, 22);
  PushButton5->SetVisible(false);

  chkAutoTranslate = std::make_shared<platform::CheckBox>();
  chkAutoTranslate->SetCaption("Automatic Translation");
  place(chkAutoTranslate, "chkAutoTranslate", 529, 21, 151, 20);

  QRVAutoTranslate1 = std::make_shared<QRVAutoTranslate>();
  place(QRVAutoTranslate1, "QRVAutoTranslate1", 1196, 61, 444, 493);
  QRVAutoTranslate1->SetLockLeft(false);
  QRVAutoTranslate1->SetLockRight(true);
  QRVAutoTranslate1->SetLockBottom(true);
  // The first row is chosen while the window is built, before its handlers: that is the target
  // until the user picks another.
  QRVAutoTranslate1->TargetLanguage = pmTranslationTarget->SelectedRowValue();

  lstMenu = list("lstMenu", 892, 61, 292, 493, {"MenuText", "Translation"});

  // Handlers.
  pmTranslationTarget->SelectionChanged = [this] { pmTranslationTarget_SelectionChanged(); };
  pmTranslationTarget->Opening = [this] { pmTranslationTarget->SetHeight(26); };
  pmAvailLocFiles->SelectionChanged = [this] { pmAvailLocFiles_SelectionChanged(); };
  pmAvailLocFiles->Opening = [this] { pmAvailLocFiles->SetHeight(26); };
  // CurrBox_ names the list whose selection changed last; pbTranslate_Pressed reads it to decide
  // which list to work on.
  lstControls->SelectionChanged = [this] { CurrBox_ = "Controls"; };
  lstStrings->SelectionChanged = [this] { CurrBox_ = "Strings"; };
  lstMenu->SelectionChanged = [this] { CurrBox_ = "Menu"; };
  // The translation is column 2 here but column 1 in the other two lists, as the controls have
  // their type in front.
  lstControls->CellPressed = [this](int row, int column, int, int) {
    return CellPressed(*lstControls, kControlsTranslation, row, column);
  };
  lstStrings->CellPressed = [this](int row, int column, int, int) {
    return CellPressed(*lstStrings, kTranslation, row, column);
  };
  lstMenu->CellPressed = [this](int row, int column, int, int) {
    return CellPressed(*lstMenu, kTranslation, row, column);
  };
  lstControls->DoublePressed = [this](int, int) { lstControls_DoublePressed(); };
  btnBrowse->Pressed = [this] { btnBrowse_Pressed(); };
  pbTranslate->Pressed = [this] { pbTranslate_Pressed(); };
  pbSaveLocFile->Pressed = [this] { pbSaveLocFile_Pressed(); };
  PushButton5->Pressed = [this] { PushButton5_Pressed(); };
  QRVAutoTranslate1->TranslationFound = [this](const std::string &source, const std::string &text) {
    QRVAutoTranslate1_TranslationFound(source, text);
  };
  QRVAutoTranslate1->TranslationFailed = [this](const std::string &message) {
    if (waiting_)
      RunFailed(message);
  };
  UpdateButtons();
}

void winLocalizer::Event_Opening() {
  if (!platform::IsDarkAppearance())
    SetHasBackgroundColor(true);
  // Made here and not in the constructor, because shared_from_this needs a shared_ptr that already
  // owns the window.
  KQLocalize_ = std::make_unique<KQLocalization>(shared_from_this(),
                                                 App().FrameworkPath().Child("localization"),
                                                 "localizer", App().Language());
}

// Before the window has opened there is no KQLocalize_, and the default text is returned.
std::string winLocalizer::Localized(const std::string &key, const std::string &defaultText) {
  return KQLocalize_ ? KQLocalize_->LocalizeString(key, defaultText) : defaultText;
}

// Saving and translating need a source folder and a window key.
void winLocalizer::UpdateButtons() {
  bool ready = !mainPath_.IsEmpty() && pmAvailLocFiles->SelectedRowIndex() >= 0;
  pbSaveLocFile->SetEnabled(ready);
  PushButton5->SetEnabled(ready);
  pbTranslate->SetEnabled(ready);
}

// ---- Files ---------------------------------------------------------------------------------

std::string winLocalizer::LoadFile(const FolderItem &file) {
  // A key need not have all three files: a missing one reads as empty text and leaves its list
  // empty.
  if (file.IsEmpty() || !file.Exists() || file.IsFolder())
    return {};
  return platform::ReadTextFile(file);
}

void winLocalizer::WriteFile(const FolderItem &file, const std::string &text, bool create) {
  // With create the file is replaced as a whole; without it the text is added at the end of what
  // is there.
  if (create) {
    platform::WriteFileAtomically(file, text);
    return;
  }
  auto stream = platform::TextOutputStream::Append(file);
  stream->Write(text);
  stream->Close();
}

// ---- Choosing the folder and the key -------------------------------------------------------

void winLocalizer::btnBrowse_Pressed() {
  // Emptied before the dialog is shown, so cancelling leaves no keys to choose from, while
  // mainPath_ keeps the earlier folder.
  pmAvailLocFiles->RemoveAllRows();
  UpdateButtons();
  platform::SelectFolderDialog dialog;
  FolderItem folder = dialog.ShowModal();
  if (folder.IsEmpty())
    return;
  // A folder that is its own parent is a root: there is no place beside it for a target folder.
  if (folder.Parent() == folder) {
    platform::MessageBox(Localized(
        "NoParentFolder", "Choose a language folder inside a localization folder: the target "
                          "language's folder is written beside it."));
    return;
  }
  mainPath_ = folder;
  std::set<std::string> seen;
  for (const FolderItem &item : folder.Children()) {
    std::string name = item.Name();
    // The key is the name up to its first dot, so view.controls.loc, view.strings.loc and
    // view.menu.loc all give "view", and seen lets it in once. A name without a dot is taken
    // whole.
    std::string key = name.substr(0, name.find('.'));
    if (seen.insert(key).second)
      pmAvailLocFiles->AddRow(key);
  }
  UpdateButtons();
}

void winLocalizer::pmAvailLocFiles_SelectionChanged() {
  // Must come before the lists are refilled: askedRow_ would otherwise point at a row of the view
  // just chosen, and a late answer would land there.
  EndRun();
  UpdateButtons();
  if (pmAvailLocFiles->SelectedRowIndex() < 0 || mainPath_.IsEmpty())
    return;
  std::string key = pmAvailLocFiles->SelectedRowValue();
  std::string controls = LoadFile(mainPath_.Child(key + ".controls.loc"));
  std::string strings = LoadFile(mainPath_.Child(key + ".strings.loc"));
  std::string menu = LoadFile(mainPath_.Child(key + ".menu.loc"));

  chkAutoTranslate->SetValue(true);

  lstControls->RemoveAllRows();
  for (const std::string &line : Lines(controls)) {
    // The type is what stands before the first bracket, kept with its leading blanks;
    // ControlsFileText trims it. Lines with a blank type are left out.
    std::string type = line.substr(0, line.find('('));
    if (platform::Trim(type).empty())
      continue;
    std::string name, phrase;
    ControlsLineParts(line, name, phrase);
    lstControls->AddRow({type, phrase, "", ""});
    lstControls->SetRowTagAt(lstControls->LastRowIndex(), name);
  }

  lstStrings->RemoveAllRows();
  for (const std::string &line : Lines(strings)) {
    // An entry whose phrase is blank gets no row, and so no line in the file written from the
    // rows.
    std::string phrase = StringsPhrase(line);
    if (LF::IsBlank(phrase))
      continue;
    lstStrings->AddRow({phrase, ""});
    // Text before the first equals sign, used again as the name when StringsFileText writes the
    // line.
    lstStrings->SetRowTagAt(lstStrings->LastRowIndex(), line.substr(0, line.find('=')));
  }

  lstMenu->RemoveAllRows();
  for (const std::string &line : Lines(menu)) {
    std::string name, caption;
    if (!LF::ParseMenuLine(line, name, caption))
      continue; // a line without "=>" names no entry
    lstMenu->AddRow({caption, ""});
    lstMenu->SetRowTagAt(lstMenu->LastRowIndex(), name);
  }
}

void winLocalizer::pmTranslationTarget_SelectionChanged() {
  // An answer still on its way is in the old language; ending the run makes its handler drop it.
  EndRun();
  QRVAutoTranslate1->TargetLanguage = pmTranslationTarget->SelectedRowValue();
  lstControls->SetSelectedRowIndex(-1);
  lstStrings->SetSelectedRowIndex(-1);
  chkAutoTranslate->SetValue(true);
}

bool winLocalizer::CellPressed(ListBox &list, int translationColumn, int row, int column) {
  if (column == translationColumn)
    list.EditCellAt(row, column);
  return false;
}

void winLocalizer::lstControls_DoublePressed() {
  int row = lstControls->SelectedRowIndex();
  if (row < 0)
    return;
  // A second double press takes the mark off again.
  bool marked = platform::EqualsCI(lstControls->CellTextAt(row, kControlsStatic), kStatic);
  lstControls->SetCellTextAt(row, kControlsStatic, marked ? "" : kStatic);
}

// ---- The translation run -------------------------------------------------------------------

std::string winLocalizer::Adjusted(const std::string &translation, const std::string &phrase) {
  // Puts a blank back on each side where the phrase has one: the phrase "Name " with the answer
  // "Nom" gives "Nom ". One blank per side is added, however many the phrase has.
  std::string out = translation;
  if (!phrase.empty() && phrase.front() == ' ')
    out = " " + out;
  if (!phrase.empty() && phrase.back() == ' ')
    out += " ";
  return out;
}

void winLocalizer::pbTranslate_Pressed() {
  // One request at a time, so every answer finds the row it was asked for.
  if (waiting_)
    return;
  if (lstControls->SelectedRowIndex() < 0 && lstStrings->SelectedRowIndex() < 0 &&
      lstMenu->SelectedRowIndex() < 0 && lstControls->RowCount() > 0)
    lstControls->SetSelectedRowIndex(0);
  pbTranslating->SetVisible(true);
  // Lets the progress bar appear. Events handled here can include another press that starts a
  // request, which is why waiting_ is tested again after it.
  platform::Runtime::DoEvents();
  if (waiting_)
    return;
  ListBox *list = platform::EqualsCI(CurrBox_, "Controls")  ? lstControls.get()
                  : platform::EqualsCI(CurrBox_, "Strings") ? lstStrings.get()
                  : platform::EqualsCI(CurrBox_, "Menu")    ? lstMenu.get()
                                                            : nullptr;
  if (!list || list->SelectedRowIndex() < 0) {
    pbTranslating->SetVisible(false);
    return;
  }
  Send(*list, list->SelectedRowIndex());
}

void winLocalizer::Send(ListBox &list, int row) {
  int phraseColumn = &list == lstControls.get() ? kControlsPhrase : kPhrase;
  // The request is noted down in full before Translate is called, because a refused address
  // reports its failure within that call and the handler ignores failures while waiting_ is false.
  askedList_ = &list;
  askedRow_ = row;
  waiting_ = true;
  if (list.SelectedRowIndex() != row)
    list.SetSelectedRowIndex(row);
  pbTranslating->SetVisible(true);
  if (answerTimer_)
    platform::Runtime::RemoveSource(answerTimer_);
  answerTimer_ = platform::Runtime::TimeoutAdd(
      static_cast<unsigned>(std::max(0, AnswerTimeoutMilliseconds())), [this] {
        // Cleared first, because RunFailed calls EndRun, which would otherwise remove the source
        // whose callback is running; returning false ends it.
        answerTimer_ = 0;
        RunFailed(Localized("NoAnswer", "The translation page did not answer."));
        return false;
      });
  QRVAutoTranslate1->Translate(list.CellTextAt(row, phraseColumn));
}

void winLocalizer::EndRun() {
  // From here on a late answer or failure is ignored, because both handlers test waiting_; the
  // page itself goes on loading.
  waiting_ = false;
  askedList_ = nullptr;
  askedRow_ = -1;
  if (answerTimer_) {
    platform::Runtime::RemoveSource(answerTimer_);
    answerTimer_ = 0;
  }
  if (pbTranslating)
    pbTranslating->SetVisible(false);
}

void winLocalizer::RunFailed(const std::string &message) {
  EndRun();
  chkAutoTranslate->SetValue(false);
  platform::MessageBox(message);
}

void winLocalizer::QRVAutoTranslate1_TranslationFound(const std::string &,
                                                      const std::string &text) {
  // An answer nobody waits for (the run ended, or it comes from an earlier page) is dropped.
  if (!waiting_ || !askedList_)
    return;
  // List and row are copied out because EndRun clears them, and EndRun has to come before the next
  // Send, which fills them again.
  ListBox &list = *askedList_;
  int row = askedRow_;
  EndRun();
  if (row < 0 || row >= list.RowCount())
    return;

  bool controls = &list == lstControls.get();
  int phraseColumn = controls ? kControlsPhrase : kPhrase;
  int translationColumn = controls ? kControlsTranslation : kTranslation;
  std::string phrase = list.CellTextAt(row, phraseColumn);
  // A page that shows nothing for a real phrase has not translated it.
  if (!(text.empty() && !LF::IsBlank(phrase)))
    list.SetCellTextAt(row, translationColumn, Adjusted(text, phrase));

  // With the box off the run stops after this answer. That covers single requests and also the
  // last row of a run, for which the box is switched off before sending.
  if (!chkAutoTranslate->Value()) {
    if (controls && row == list.LastRowIndex() && lstStrings->RowCount() > 0) {
      lstStrings->SetSelectedRowIndex(-1);
      lstControls->SetSelectedRowIndex(-1);
    }
    return;
  }
  if (controls)
    SendNextControl(row + 1);
  else
    SendNextRow(list, row + 1);
}

// Continues the run at row from, which is one past the row just answered, and sends at most one
// request: the loop finds the next row that needs the page, and its answer leads back here.
void winLocalizer::SendNextControl(int from) {
  ListBox &list = *lstControls;
  int row = from;
  // Blank phrases are passed over; static ones are their own translation.
  while (row < list.RowCount()) {
    std::string phrase = list.CellTextAt(row, kControlsPhrase);
    if (LF::IsBlank(phrase)) {
      ++row;
    } else if (platform::EqualsCI(list.CellTextAt(row, kControlsStatic), kStatic)) {
      list.SetCellTextAt(row, kControlsTranslation, phrase);
      ++row;
    } else {
      break;
    }
  }
  if (row < list.RowCount()) {
    // With no strings to follow, the last control is the end of the run; switching the box off now
    // makes its answer stop the chain.
    if (row == list.LastRowIndex() && lstStrings->RowCount() == 0)
      chkAutoTranslate->SetValue(false);
    Send(list, row);
    return;
  }
  // Past the last control: the strings follow, when there are any.
  bool lastWasSent = from == list.RowCount();
  if (lastWasSent && lstStrings->RowCount() > 0) {
    lstStrings->SetSelectedRowIndex(-1);
    lstControls->SetSelectedRowIndex(-1);
    SendNextRow(*lstStrings, 0);
    return;
  }
  chkAutoTranslate->SetValue(false);
  if (list.SelectedRowIndex() >= 0)
    list.SetSelectedRowIndex(-1);
}

// Serves the strings and the menu, row by row. In a list of three, rows 0 and 1 are sent with the
// box on and row 2 with it off, so the answer to row 2 is filled in and nothing follows.
void winLocalizer::SendNextRow(ListBox &list, int row) {
  if (row >= list.RowCount()) {
    chkAutoTranslate->SetValue(false);
    list.SetSelectedRowIndex(-1);
    return;
  }
  if (row == list.LastRowIndex())
    chkAutoTranslate->SetValue(false);
  Send(list, row);
}

// ---- Writing -------------------------------------------------------------------------------

std::string winLocalizer::TargetFolderName(const std::string &code,
                                           const std::string &languagesText) {
  // Two passes, so that a full match wins over a match on the language part. If the list holds
  // pt-BR and then pt, code pt gives pt; if it holds pt-BR and pt-PT, code pt gives pt-BR, the
  // first listed. A code with no match is used as the folder name itself.
  auto languages = winDefaultLanguage::ParseLanguages(languagesText);
  for (const auto &language : languages)
    if (platform::EqualsCI(language.Code, code))
      return language.Code;
  for (const auto &language : languages)
    if (platform::EqualsCI(language.Code.substr(0, language.Code.find('-')), code))
      return language.Code;
  return code;
}

FolderItem winLocalizer::TargetFolder() const {
  FolderItem parent = mainPath_.Parent();
  std::string code = pmTranslationTarget->SelectedRowValue();
  return parent.Child(TargetFolderName(code, LoadFile(parent.Child("languages.txt"))));
}

std::string winLocalizer::ControlsFileText() const {
  std::vector<std::string> lines;
  for (int row = 0; row < lstControls->RowCount(); ++row) {
    std::string text = TextOrPhrase(*lstControls, row, kControlsPhrase, kControlsTranslation);
    // Decides which kind of line LF::ControlsLine builds; the type cell is trimmed as it may hold
    // the source line's indentation.
    bool toolTip = platform::EqualsCI(platform::Trim(lstControls->CellTextAt(row, 0)), "Tooltip");
    // An entry has to stay on one line, so tabs and line ends in the text are escaped first.
    lines.push_back(LF::ControlsLine(toolTip, Tag(*lstControls, row),
                                     LF::EscapeLineEnds(LF::EscapeTabs(text))));
  }
  return platform::Join(lines, LF::LineEnd);
}

std::string winLocalizer::StringsFileText() const {
  std::vector<std::string> lines;
  for (int row = 0; row < lstStrings->RowCount(); ++row)
    lines.push_back(
        LF::StringsLine(Tag(*lstStrings, row),
                        LF::EscapeTabs(TextOrPhrase(*lstStrings, row, kPhrase, kTranslation))));
  return platform::Join(lines, LF::LineEnd);
}

std::string winLocalizer::MenuFileText() const {
  std::vector<std::string> lines;
  for (int row = 0; row < lstMenu->RowCount(); ++row) {
    // Menu lines carry no escapes: a line end would start another entry.
    std::string caption = platform::ReplaceAll(
        LF::NormalizeLineEnds(TextOrPhrase(*lstMenu, row, kPhrase, kTranslation)), LF::LineEnd,
        " ");
    lines.push_back(LF::MenuLine(Tag(*lstMenu, row), caption));
  }
  return platform::Join(lines, LF::LineEnd);
}

// A plain dump of a list: cells parted by tabs, a line end after each row, nothing escaped and no
// names from the tags.
std::string winLocalizer::ListText(const ListBox &list) {
  std::string text;
  for (int row = 0; row < list.RowCount(); ++row) {
    for (int column = 0; column < list.ColumnCount(); ++column) {
      if (column > 0)
        text += '\t';
      text += list.CellTextAt(row, column);
    }
    text += LF::LineEnd;
  }
  return text;
}

bool winLocalizer::WriteTargetFiles(const std::vector<std::pair<std::string, std::string>> &files,
                                    bool create) {
  if (mainPath_.IsEmpty() || pmAvailLocFiles->SelectedRowIndex() < 0)
    return false;
  std::string key = pmAvailLocFiles->SelectedRowValue();
  // Folder and files share one handler. The files are written one after another, so those before a
  // failing one stay on disk; the caller gets false and shows no success message.
  try {
    FolderItem target = TargetFolder();
    if (!target.Exists())
      target.CreateFolder();
    for (const auto &[suffix, text] : files)
      WriteFile(target.Child(key + suffix), text, create);
  } catch (const platform::IOException &e) {
    platform::MessageBox(Localized("WriteFailed", "The files could not be written: ") +
                         e.Message());
    return false;
  }
  return true;
}

void winLocalizer::pbSaveLocFile_Pressed() {
  // The three texts are built before the first file is written. The suffixes are the ones
  // pmAvailLocFiles_SelectionChanged reads, so a target folder can be opened as a source later.
  if (WriteTargetFiles({{".controls.loc", ControlsFileText()},
                        {".strings.loc", StringsFileText()},
                        {".menu.loc", MenuFileText()}},
                       true))
    platform::MessageBox(Localized("TranslationSuccessful", "Translations written successfully."));
}

void winLocalizer::PushButton5_Pressed() {
  // Passing false makes WriteFile append, so saving again adds to the template files that are
  // already there.
  if (WriteTargetFiles(
          {{".controls.tmp", ListText(*lstControls)}, {".strings.tmp", ListText(*lstStrings)}},
          false))
    platform::MessageBox(Localized("TemplateSaved", "Template files written successfully."));
}
