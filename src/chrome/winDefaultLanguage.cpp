#include "chrome/winDefaultLanguage.h"

#include "app/App.h"
#include "app/GlobalFunctions.h"
#include "chrome/winSplash.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PushButton.h"
#include "platform/io/BinaryStream.h"
#include "platform/sys/Runtime.h"

namespace {
platform::FolderItem LocalizationFolder() {
  return App().FrameworkPath().Child("localization");
}
} // namespace

std::vector<winDefaultLanguage::LanguageChoice>
winDefaultLanguage::ParseLanguages(const std::string &text) {
  std::string normal = platform::ReplaceAll(platform::ReplaceAll(text, "\r\n", "\n"), "\r", "\n");
  std::vector<LanguageChoice> languages;
  for (const std::string &line : platform::Split(normal, "\n")) {
    if (platform::Trim(line).empty())
      continue;
    std::vector<std::string> fields = platform::Split(line, "|");
    LanguageChoice choice{platform::Trim(fields[0]),
                          fields.size() > 1 ? platform::Trim(fields[1]) : std::string()};
    if (!choice.Code.empty())
      languages.push_back(choice);
  }
  return languages;
}

winDefaultLanguage::winDefaultLanguage() {
  SetTitle("Choose a Language");
  SetWidth(400);
  SetHeight(380);
  SetResizeable(false);

  lblTitle = std::make_shared<platform::Label>();
  lblTitle->SetName("lblTitle");
  lblTitle->SetBounds(20, 16, 360, 22);
  lblTitle->SetText("Choose the language of the studio's interface:");
  AddControl(lblTitle);

  lstLanguages = std::make_shared<platform::ListBox>();
  lstLanguages->SetName("lstLanguages");
  lstLanguages->SetBounds(20, 46, 360, 264);
  AddControl(lstLanguages);

  cmdOK = std::make_shared<platform::PushButton>();
  cmdOK->SetName("cmdOK");
  cmdOK->SetBounds(290, 326, 90, 30);
  cmdOK->SetCaption("OK");
  cmdOK->SetDefault(true);
  AddControl(cmdOK);

  // Without "languages.txt" the studio still speaks English.
  std::vector<LanguageChoice> languages =
      ParseLanguages(LoadFile(LocalizationFolder().Child("languages.txt")));
  if (languages.empty())
    languages.push_back({"English", "en-us"});
  for (const auto &l : languages) {
    lstLanguages->AddRow(l.Name);
    lstLanguages->SetRowTagAt(lstLanguages->LastRowIndex(), l.Code);
    if (platform::EqualsCI(l.Code, App().Language()))
      lstLanguages->SetSelectedRowIndex(lstLanguages->LastRowIndex());
  }

  cmdOK->Pressed = [this] { ChooseSelected(); };
  lstLanguages->DoublePressed = [this](int, int) { ChooseSelected(); };
  Opening = [this] { Window_Opening(); };
  // Closing the chooser without a choice leaves nothing to go on with.
  Closed = [this] {
    if (!chosen_)
      platform::Runtime::Quit(0);
  };
}

std::string winDefaultLanguage::StoredChoice(const platform::FolderItem &localization) {
  platform::FolderItem stored = localization.Child("default.txt");
  if (!stored.Exists() || stored.IsFolder())
    return {};
  // A language code is a few letters; anything longer is no choice and is not read further.
  constexpr size_t kCap = 64;
  std::string text;
  try {
    auto in = platform::BinaryStream::Open(stored);
    text = in->Read(kCap + 1);
    in->Close();
  } catch (const platform::IOException &) {
    return {};
  }
  if (text.size() > kCap)
    return {};
  std::string code = platform::Trim(text);
  // Only the name of one of the language folders counts: never a path that leads elsewhere.
  if (code.empty() || code == "." || code == ".." || code.find('/') != std::string::npos ||
      code.find('\0') != std::string::npos)
    return {};
  if (!localization.Child(code).IsFolder())
    return {};
  return code;
}

void winDefaultLanguage::Window_Opening() {
  std::string code = StoredChoice(LocalizationFolder());
  // No usable choice: the user chooses one as on a first run.
  if (code.empty())
    return;
  App().SetLanguage(code);
  chosen_ = true;
  Hide();
  winSplash();
}

void winDefaultLanguage::ChooseSelected() {
  int row = lstLanguages->SelectedRowIndex();
  if (row < 0)
    row = 0;
  if (row >= lstLanguages->RowCount())
    return;
  const std::any &tag = lstLanguages->RowTagAt(row);
  const std::string *code = std::any_cast<std::string>(&tag);
  Choose(code ? *code : std::string("en-us"));
}

void winDefaultLanguage::Choose(const std::string &code) {
  App().SetLanguage(code);
  // Should the data folder refuse the file, the language still holds for this run.
  platform::FolderItem stored = LocalizationFolder().Child("default.txt");
  if (!WriteToFile(stored, code))
    platform::MessageBox("Your choice of language could not be saved in \"" + stored.NativePath() +
                         "\". It holds until the studio ends; at the next start the studio asks "
                         "again.");
  chosen_ = true;
  Hide();
  winSplash();
}

std::shared_ptr<class winDefaultLanguage> winDefaultLanguage() {
  static std::shared_ptr<class winDefaultLanguage> instance;
  // A closed window is gone: the next use makes a new one.
  if (!instance || instance->IsClosed()) {
    instance = std::make_shared<class winDefaultLanguage>();
    // A language taken from "default.txt" during the opening hides the chooser there, and the
    // window then stays hidden.
    instance->Show();
  }
  return instance;
}
