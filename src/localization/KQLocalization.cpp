/*
 * Puts one window's control texts, menu captions and messages into a chosen language from text
 * files, and writes those files when they are missing. The constructor maps the controls by name
 * and keeps the designed texts before it calls UpdateLocalization, which handles the menu first,
 * then controls and strings. The controls file runs as a script whose calls come back into
 * Localize and ToolTip, and these find their control in the shared map. LocalizeString answers
 * from Strings and appends unknown keys to the strings file. A missing window, folder or usable
 * language code is signalled by NilObjectException, which UpdateLocalization and
 * AppendToStringsFile swallow.
 */
#include "localization/KQLocalization.h"

#include "localization/LocalizationFiles.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TabPanel.h"
#include "platform/gui/TextField.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TextStream.h"

#include <fstream>
#include <vector>

using platform::FolderItem;
using LF = LocalizationFiles;

namespace {

// Gives null for a control of another class, so callers test the result instead of asking for the
// type. Derived classes match too, which is why the order of the casts in Localize matters.
template <class T> T *As(const std::shared_ptr<platform::DesktopUIControl> &control) {
  return dynamic_cast<T *>(control.get());
}

const char *const kWriteError =
    "There was an error writing to this path. Please save the file to a writable path.";

// Line ends stand between the lines and not after the last, so a file written whole ends without
// one. AppendToStringsFile has to allow for that.
std::string JoinLines(const std::vector<std::string> &lines) {
  return platform::Join(lines, LF::LineEnd);
}

} // namespace

// The language comes last because UpdateLocalization needs the handlers, key, folder, window and
// designed texts in place. With a null window it stops at the first call of Window(), and the
// object still answers LocalizeString.
KQLocalization::KQLocalization(const std::shared_ptr<platform::DesktopWindow> &window,
                               const FolderItem &localizationFolder, const std::string &windowKey,
                               const std::string &languageCode) {
  // The three handlers capture this, which stays valid because the class can be neither copied nor
  // assigned.
  xConnector.CompilerError = [this](const platform::ScriptLocation &location,
                                    platform::ScriptErrorCode code,
                                    const std::map<std::string, std::string> &details) {
    return CompilerErrorOccurred(location, code, details);
  };
  xConnector.RuntimeError = [this](const platform::RuntimeException &error) {
    RuntimeErrorOccurred(error);
  };
  xConnector.CompilerWarning = [this](const platform::ScriptLocation &location,
                                      platform::ScriptWarningCode code,
                                      const std::map<std::string, std::string> &details) {
    CompilerWarningMain(location, code, details);
  };

  mWinName = windowKey;
  MainPath = localizationFolder;
  // Held weakly, so this object does not keep the window alive. The controls map below does share
  // ownership of the controls.
  ParentWindow = window;

  if (window) {
    // Controls with the same name overwrite each other here, so the map ends up with the last one.
    // Two labels named "lblItem" are both written to the file, but a script line reaches the
    // second one alone.
    for (size_t i = 0; i < window->ControlCount(); ++i) {
      auto control = window->ControlAt(i);
      if (control)
        controls[control->Name()] = control;
    }
    // Must be taken before a language is applied; afterwards the window may already show
    // translated texts, and a later switch would write those as the English ones.
    mDesignedControls = ControlsText();
    mDesignedMenu = GatherMenu();
  }

  UpdateLocalization(languageCode);
}

KQLocalization::~KQLocalization() = default;

// Throws instead of returning null, so callers can use the result at once and an absent window
// ends the whole step.
std::shared_ptr<platform::DesktopWindow> KQLocalization::Window() const {
  auto window = ParentWindow.lock();
  if (!window)
    throw platform::NilObjectException("The window of this localisation is gone.");
  return window;
}

// The three file methods below all go through this check, so it covers reading and writing alike.
// A code such as "de/../../x" is refused for its slash before a path is built from it.
FolderItem KQLocalization::LanguageFolder() const {
  if (MainPath.IsEmpty())
    throw platform::NilObjectException("No localisation folder.");
  // The code comes from a settings file; one that is no single folder name (empty, "..", a path)
  // names no language folder, so nothing is ever read or written outside the localisation folder.
  if (mLanguageCode.empty() || mLanguageCode == "." || mLanguageCode == ".." ||
      mLanguageCode.find_first_of("/\\") != std::string::npos ||
      mLanguageCode.find('\0') != std::string::npos)
    throw platform::NilObjectException("No language folder for \"" + mLanguageCode + "\".");
  return MainPath.Child(mLanguageCode);
}

// With key "main" and code "de" this is de/main.controls.loc under MainPath. The path is built on
// each call, so a changed code or key counts from the next call on.
FolderItem KQLocalization::ControlsFile() const {
  return LanguageFolder().Child(mWinName + ".controls.loc");
}
FolderItem KQLocalization::StringsFile() const {
  return LanguageFolder().Child(mWinName + ".strings.loc");
}
FolderItem KQLocalization::MenuFile() const {
  return LanguageFolder().Child(mWinName + ".menu.loc");
}

// ---- Life and messages ----

void KQLocalization::UpdateLocalization(const std::string &languageCode) {
  // Stored first because the file methods used below read it.
  mLanguageCode = languageCode;
  // False only in the first call. mApplied is set before the work starts, so a first call that was
  // cut short still counts and the next one is treated as a switch.
  bool switching = mApplied;
  mApplied = true;
  try {
    // The menu file is written from the designed captions on a switch, for the same reason as
    // the controls file below.
    if (switching && Window()->MenuBar() && !MenuFile().Exists())
      WriteToFile(MenuFile(), mDesignedMenu);
    else
      SaveMenu();
    // Runs even when the menu file was written a moment ago: on a switch that puts the designed
    // captions back over those of the language being left.
    LocalizeMenu();

    // Both files are needed. If one is missing, both are written anew, so a controls file without
    // its strings file loses its contents.
    if (!ControlsFile().Exists() || !StringsFile().Exists()) {
      if (!switching) {
        // On the first opening the window already shows its own texts, so they are written out and
        // no script is run.
        SaveCurrentLocalizations();
        return;
      }
      // Switching into a language without files: write the window's own English texts and show
      // them, so the new language never inherits the texts of the one it replaces.
      WriteToFile(ControlsFile(), mDesignedControls);
      WriteToFile(StringsFile(), StringsText(mDefaultStrings));
      // Holds the defaults asked for so far, now also in the new file, so LocalizeString finds
      // them and does not append them again.
      Strings = mDefaultStrings;
      if (!ControlsFile().Exists())
        return;
      // Runs the designed texts from memory. This point is reached only if the controls file now
      // exists; after a failed write the controls keep the texts they had.
      xConnector.SetContext(this);
      xConnector.SetSource(mDesignedControls);
      xConnector.Run();
      return;
    }

    locfile = LoadFile(ControlsFile());
    // Replaces the whole map, so no message of the previous language stays behind.
    Strings = LF::ReadStrings(LoadFile(StringsFile()));
    xConnector.SetContext(this);
    xConnector.SetSource(locfile);
    xConnector.Run();
  } catch (const platform::NilObjectException &) {
    // A needed object is absent: stop here, keeping what the earlier steps did.
  }
}

// Both texts are complete before the first file is written, so an exception while gathering leaves
// the files as they were. Called directly, that exception reaches the caller.
void KQLocalization::SaveCurrentLocalizations() {
  std::string controlsText;
  std::string stringsText;
  if (!GatherControls(controlsText, stringsText)) {
    platform::MessageBox("Could not write localizations");
    return;
  }
  WriteToFile(ControlsFile(), controlsText);
  WriteToFile(StringsFile(), stringsText);
}

std::string KQLocalization::LocalizeString(const std::string &key, const std::string &defaultText) {
  // Recorded on a hit as well, so that a later switch to a language without files can write the
  // default of a message that was shown translated.
  mDefaultStrings[key] = defaultText;
  if (!Strings)
    Strings.emplace();
  // A key with an empty text counts as found and gives the empty text, not the default.
  auto found = Strings->find(key);
  if (found != Strings->end())
    return found->second;

  // Kept in the map so that a message shown again and again appends its line only once.
  (*Strings)[key] = defaultText;
  AppendToStringsFile(LF::AppendedStringsLine(key, defaultText));
  return defaultText;
}

// Adds one line without rewriting the file. A failed write shows a message and an unusable folder
// is ignored, so LocalizeString can return its default either way.
void KQLocalization::AppendToStringsFile(const std::string &line) {
  try {
    FolderItem file = StringsFile();
    std::string text;
    if (file.Exists() && !file.IsFolder() && file.Length() > 0) {
      // Looks at the last byte alone. A file ending in Empty="" without a line end gets one before
      // the new key; an empty file or one that ends its last line does not.
      std::ifstream in(file.NativePath(), std::ios::binary);
      in.seekg(-1, std::ios::end);
      char last = 0;
      if (in.get(last) && last != '\n' && last != '\r')
        text = LF::LineEnd; // never glue the new key onto the file's last line
    }
    text += line;
    file.Parent().CreateFolderRecursive();
    auto stream = platform::TextOutputStream::Append(file);
    stream->Write(text);
    stream->Close();
  } catch (const platform::IOException &) {
    platform::MessageBox(kWriteError);
  } catch (const platform::NilObjectException &) {
  }
}

// ---- Files ----

std::string KQLocalization::LoadFile(const FolderItem &file) {
  // A missing file reads as an empty text, which gives an empty script, no strings or no menu
  // lines instead of an error.
  if (file.IsEmpty() || !file.Exists() || file.IsFolder())
    return {};
  return platform::ReadTextFile(file);
}

void KQLocalization::WriteToFile(const FolderItem &file, const std::string &text) {
  if (file.IsEmpty())
    return;
  // A failure ends in a message box and is not passed on. UpdateLocalization therefore checks
  // afterwards whether the controls file exists.
  try {
    file.Parent().CreateFolderRecursive();
    platform::WriteFileAtomically(file, text);
  } catch (const platform::IOException &) {
    platform::MessageBox(kWriteError);
  }
}

// ---- Script handlers ----

bool KQLocalization::CompilerErrorOccurred(const platform::ScriptLocation &location,
                                           platform::ScriptErrorCode,
                                           const std::map<std::string, std::string> &) {
  // Lines count from 1: a fault in the third line shows "Error at Line:3". The code and the
  // details are not used.
  platform::MessageBox("Error at Line:" + std::to_string(location.Line));
  return false;
}

void KQLocalization::CompilerWarningMain(const platform::ScriptLocation &location,
                                         platform::ScriptWarningCode,
                                         const std::map<std::string, std::string> &) {
  platform::MessageBox("Warning at Line:" + std::to_string(location.Line));
}

void KQLocalization::RuntimeErrorOccurred(const platform::RuntimeException &error) {
  platform::MessageDialog dialog;
  dialog.SetTitle("Unhandled Exception");
  dialog.SetMessage("Unhandled Exception");
  std::string explanation = "A " + error.TypeName() + " was not caught.";
  if (!error.Message().empty())
    explanation += " " + error.Message();
  dialog.SetExplanation(explanation);
  dialog.ShowModal();
}

// ---- Control texts ----

std::string KQLocalization::ControlsText() const {
  // Lines follow the window's control order, with a control's tool tip ahead of its other texts.
  // The tests below are separate ifs, not a chain, so a control that matches two classes gives two
  // lines.
  auto window = Window();
  std::vector<std::string> lines;
  for (size_t i = 0; i < window->ControlCount(); ++i) {
    auto control = window->ControlAt(i);
    if (!control)
      throw platform::TypeMismatchException("The window lists an object that is not a control.");
    const std::string name = control->Name();
    auto add = [&](bool toolTip, const std::string &reference, const std::string &text) {
      lines.push_back(LF::ControlsLine(toolTip, reference, text));
    };
    // Captions, hints and headings carry no escapes, but a line end in one would split its line
    // and break the whole file, so it is written as "\n" all the same.
    auto plain = [&](const std::string &reference, const std::string &text) {
      add(false, reference, LF::EscapeLineEnds(text));
    };

    if (!LF::IsBlank(control->Tooltip()))
      add(true, name, LF::EscapeLineEnds(LF::EscapeTabs(control->Tooltip())));
    // Tabs stay as they are in a label, and Localize turns back nothing but the line ends. The two
    // sides have to agree on this.
    if (auto *label = As<platform::Label>(control); label && !LF::IsBlank(label->Text()))
      add(false, name, LF::EscapeLineEnds(label->Text()));
    if (auto *button = As<platform::PushButton>(control); button && !LF::IsBlank(button->Caption()))
      plain(name, button->Caption());
    if (auto *bevel = As<platform::BevelButton>(control); bevel && !LF::IsBlank(bevel->Caption()))
      plain(name, bevel->Caption());
    auto *popup = As<platform::PopupMenu>(control);
    if (popup && !LF::IsBlank(popup->InitialValue()))
      add(false, name, LF::EscapeLineEnds(LF::EscapeTabs(popup->InitialValue())));
    // A combo box passes the PopupMenu cast above as well, so its rows are written twice with the
    // same text.
    auto *combo = As<platform::ComboBox>(control);
    if (combo && !LF::IsBlank(combo->InitialValue()))
      add(false, name, LF::EscapeLineEnds(LF::EscapeTabs(combo->InitialValue())));
    if (auto *check = As<platform::CheckBox>(control); check && !LF::IsBlank(check->Caption()))
      plain(name, check->Caption());
    if (auto *tabs = As<platform::TabPanel>(control)) {
      // Blank captions are left out but the index still counts them: with "General", " " and
      // "Build" the lines are for (0) and (2).
      for (int t = 0; t < tabs->PanelCount(); ++t) {
        std::string caption = tabs->CaptionAt(t);
        if (!LF::IsBlank(caption))
          plain(LF::IndexedReference(name, t), caption);
      }
    }
    if (auto *segmented = As<platform::SegmentedButton>(control)) {
      for (int s = 0; s < segmented->SegmentCount(); ++s) {
        auto segment = segmented->SegmentAt(s);
        if (!segment)
          throw platform::NilObjectException("A segment is missing.");
        if (!LF::IsBlank(segment->Caption()))
          plain(LF::IndexedReference(name, s), segment->Caption());
      }
    }
    if (auto *group = As<platform::GroupBox>(control); group && !LF::IsBlank(group->Caption()))
      plain(name, group->Caption());
    if (auto *field = As<platform::TextField>(control); field && !LF::IsBlank(field->Hint()))
      plain(name, field->Hint());
    // Headings count only while the header is shown. Unlike captions, blank ones are written too.
    if (auto *list = As<platform::ListBox>(control); list && list->HasHeader()) {
      for (int c = 0; c < list->ColumnCount(); ++c)
        plain(LF::IndexedReference(name, c), list->HeaderAt(c));
    }
  }
  return JoinLines(lines);
}

std::string KQLocalization::StringsText(const platform::CIMap<std::string> &strings) const {
  std::vector<std::string> lines;
  for (const auto &[key, text] : strings)
    lines.push_back(LF::StringsLine(key, text));
  return JoinLines(lines);
}

bool KQLocalization::GatherControls(std::string &controlsText, std::string &stringsText) {
  std::string gathered = ControlsText();
  controlsText = gathered;
  if (!Strings)
    Strings.emplace();
  stringsText = StringsText(*Strings);
  return true;
}

// Called by the running script for each text line. The first class that fits decides and the rest
// are skipped; a combo box has no branch of its own and is handled as a PopupMenu.
void KQLocalization::Localize(const std::string &reference, const std::string &text) {
  std::string name;
  bool hasIndex = false;
  int index = 0;
  LF::ParseReference(reference, name, hasIndex, index);
  auto found = controls.find(name);
  if (found == controls.end() || !found->second)
    return; // a name this window does not have is no error
  const auto &control = found->second;

  if (auto *button = As<platform::PushButton>(control)) {
    button->SetCaption(text);
  } else if (auto *field = As<platform::TextField>(control)) {
    field->SetHint(text);
  } else if (auto *bevel = As<platform::BevelButton>(control)) {
    bevel->SetCaption(text);
  } else if (auto *label = As<platform::Label>(control)) {
    label->SetText(LF::UnescapeLineEnds(text));
  } else if (auto *group = As<platform::GroupBox>(control)) {
    group->SetCaption(text);
  } else if (auto *tabs = As<platform::TabPanel>(control)) {
    // Without an index there is no telling which tab is meant, so the line is ignored. An index
    // out of range is left to the control, whose exception ends up in RuntimeErrorOccurred.
    if (hasIndex)
      tabs->SetCaptionAt(index, text);
  } else if (auto *list = As<platform::ListBox>(control)) {
    if (hasIndex)
      list->SetHeaderAt(index, text);
  } else if (auto *check = As<platform::CheckBox>(control)) {
    check->SetCaption(text);
  } else if (auto *popup = As<platform::PopupMenu>(control)) {
    popup->SetInitialValue(LF::UnescapeLineEnds(LF::UnescapeTabs(text)));
  } else if (auto *segmented = As<platform::SegmentedButton>(control)) {
    // Here a missing index means the first segment, and an index without a segment does nothing.
    if (auto segment = segmented->SegmentAt(hasIndex ? index : 0))
      segment->SetCaption(text);
  }
}

void KQLocalization::ToolTip(const std::string &reference, const std::string &text) {
  std::string name;
  bool hasIndex = false;
  int index = 0;
  LF::ParseReference(reference, name, hasIndex, index);
  auto found = controls.find(name);
  if (found == controls.end() || !found->second)
    return;
  // Any control can have a tool tip, so no cast is needed, and an index such as in "btn(3)" is
  // parsed but not used.
  found->second->SetTooltip(LF::UnescapeLineEnds(LF::UnescapeTabs(text)));
}

// ---- Menu ----

void KQLocalization::SaveMenu() {
  if (!Window()->MenuBar())
    return;
  FolderItem file = MenuFile();
  // An existing file is left alone, so a translated menu is not overwritten.
  if (file.Exists())
    return;
  WriteToFile(file, GatherMenu());
}

std::string KQLocalization::GatherMenu() {
  auto bar = Window()->MenuBar();
  if (!bar)
    return {};
  std::vector<std::string> lines;
  // Covers the top entries and their direct items. Deeper submenus are not written, and
  // LocalizeMenu does not reach them either.
  for (size_t i = 0; i < bar->Count(); ++i) {
    auto top = bar->ItemAt(i);
    lines.push_back(LF::MenuLine(top->Name(), top->Text()));
    for (size_t j = 0; j < top->Count(); ++j) {
      auto item = top->ItemAt(j);
      lines.push_back(LF::MenuLine(item->Name(), item->Text()));
    }
  }
  return JoinLines(lines);
}

void KQLocalization::LocalizeMenu() {
  auto bar = Window()->MenuBar();
  if (!bar)
    return;
  for (const std::string &line : LF::SplitLines(LoadFile(MenuFile()))) {
    std::string name;
    std::string caption;
    if (!LF::ParseMenuLine(line, name, caption))
      continue; // a line without "=>" names no entry
    // Does not stop at the first match: all entries of that name on both levels get the caption,
    // and if two lines name the same entry the later one wins.
    for (size_t i = 0; i < bar->Count(); ++i) {
      auto top = bar->ItemAt(i);
      if (platform::EqualsCI(top->Name(), name))
        top->SetText(caption);
      for (size_t j = 0; j < top->Count(); ++j) {
        auto item = top->ItemAt(j);
        if (platform::EqualsCI(item->Name(), name))
          item->SetText(caption);
      }
    }
  }
}
