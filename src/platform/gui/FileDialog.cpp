/*
 * Shows the open, save and folder choosers and turns the user's choice into FolderItems. The
 * ShowModal methods go through Run, which first describes the dialog as an AskedQuestion and
 * offers it to ScriptedAnswers; a GTK chooser is built only if no answer comes back. The type list
 * is computed once per run by FilterList and serves both the question's captions and the GTK
 * filters. One filter maker is shared by all dialogs, while title, folder and filter belong to
 * each dialog and have to be set before ShowModal.
 */
#include "platform/gui/FileDialog.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/ScriptedAnswers.h"

namespace platform {

namespace {

// "*.png" matching any case, as file names on other systems come in either.
std::string CaseFreePattern(const std::string &ext) {
  // "mp3" becomes "*.[mM][pP]3": a bracket pair for each letter, since GTK's glob patterns are
  // matched with case.
  std::string p = "*.";
  for (char c : ext) {
    // The ASCII test does not depend on the locale, and it leaves digits and the bytes of
    // multi-byte UTF-8 characters as they are.
    if (g_ascii_isalpha(c)) {
      p += '[';
      p += static_cast<char>(g_ascii_tolower(c));
      p += static_cast<char>(g_ascii_toupper(c));
      p += ']';
    } else {
      p += c;
    }
  }
  return p;
}

// Ctrl+L moves the keyboard to the location field before the page that holds it is realized
// (that waits for the next layout): the keys that follow at once (Ctrl+L's own release, a quick
// Ctrl+V) went to a widget that cannot take them, which the toolkit refused with a critical and
// dropped. The field is realized before such a key reaches it, so it takes every key typed.
gboolean RealizeFocusForKey(GtkWidget *dialog, GdkEvent *, gpointer) {
  Runtime::CallGuarded([&] {
    GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    // Once the field is realized this is only a cheap check, so it can run on each key press and
    // release.
    if (focus && gtk_widget_get_realized(dialog) && !gtk_widget_get_realized(focus))
      gtk_widget_realize(focus);
  });
  // FALSE lets the event go on to the dialog's own key handling; TRUE would swallow the key.
  return FALSE;
}

// Created on first use and empty until SetFilterMaker runs; an empty function tests false, which
// sends FilterList to its own entries.
FileDialog::FilterMaker &Maker() {
  static FileDialog::FilterMaker maker;
  return maker;
}

} // namespace

FileDialog::FileDialog(Kinds kind) : kind_(kind) {}

void FileDialog::SetFilterMaker(FilterMaker maker) {
  Maker() = std::move(maker);
}

std::vector<FileDialog::FilterEntry> FileDialog::FilterList() const {
  // Without types there is nothing to join either, so the joined caption alone adds no entry.
  if (filter_.empty())
    return {};
  std::vector<FilterEntry> list;
  for (const auto &t : filter_) {
    // The registry's entry for a registered name; a type given whole (not registered under its
    // name) offers its own extensions rather than nothing, which listed every file.
    if (Maker()) {
      // Entries are told apart by caption and the first one wins, so two types the maker captions
      // alike show up once. A type whose entries were all duplicates still counts as handled,
      // because made keeps its size when its elements are moved out.
      auto made = Maker()(t.Name);
      for (auto &entry : made)
        if (std::none_of(list.begin(), list.end(),
                         [&](const FilterEntry &e) { return e.Caption == entry.Caption; }))
          list.push_back(std::move(entry));
      // A type the registry offers nothing for and that has no extensions is left out.
      if (!made.empty() || t.ExtensionList().empty())
        continue;
    }
    FilterEntry entry{t.Name, {}, {}};
    for (const auto &e : t.ExtensionList())
      entry.Patterns.push_back(CaseFreePattern(e));
    if (!t.MimeType.empty())
      entry.MimeTypes.push_back(t.MimeType);
    // A GTK filter without rules lets nothing through, so a type with neither extensions nor a
    // MIME type gets "*". With a maker set, a type without extensions never gets this far.
    if (entry.Patterns.empty() && entry.MimeTypes.empty())
      entry.Patterns.push_back("*");
    list.push_back(std::move(entry));
  }
  if (joinedCaption_.empty() || list.empty())
    return list;
  // Merges the finished entries, so the maker's patterns count here too; a pattern that occurs
  // twice does no harm, as one match is enough.
  FilterEntry joined{joinedCaption_, {}, {}};
  for (const auto &entry : list) {
    joined.Patterns.insert(joined.Patterns.end(), entry.Patterns.begin(), entry.Patterns.end());
    joined.MimeTypes.insert(joined.MimeTypes.end(), entry.MimeTypes.begin(),
                            entry.MimeTypes.end());
  }
  return {joined};
}

// Unknown names are dropped here, so FilterText may give back less than was passed in.
void FileDialog::SetFilter(const std::string &typeNames) {
  filter_ = FileTypeRegistry::Resolve(typeNames);
}

std::string FileDialog::FilterText() const {
  std::string out;
  for (size_t i = 0; i < filter_.size(); ++i) {
    if (i)
      out += ";";
    out += filter_[i].Name;
  }
  return out;
}

// An empty result replaces the one of an earlier run, so Result() never shows a stale choice after
// a cancel.
FolderItem FileDialog::ShowModal() {
  auto files = Run(nullptr, false);
  result_ = files.empty() ? FolderItem() : files.front();
  return result_;
}

FolderItem FileDialog::ShowModal(DesktopWindow &parent) {
  auto files = Run(&parent, false);
  result_ = files.empty() ? FolderItem() : files.front();
  return result_;
}

// Hides the base method rather than overriding it: a call through a FileDialog reference runs the
// base version, which asks for a single file.
FolderItem OpenFileDialog::ShowModal() {
  files_ = Run(nullptr, multiple_);
  result_ = files_.empty() ? FolderItem() : files_.front();
  return result_;
}

FolderItem OpenFileDialog::ShowModal(DesktopWindow &parent) {
  files_ = Run(&parent, multiple_);
  result_ = files_.empty() ? FolderItem() : files_.front();
  return result_;
}

std::vector<FolderItem> FileDialog::Run(DesktopWindow *parent, bool multiple) {
  AskedQuestion q;
  q.Kind = kind_ == Kinds::Open   ? AskedQuestion::Kinds::OpenFile
           : kind_ == Kinds::Save ? AskedQuestion::Kinds::SaveFile
                                  : AskedQuestion::Kinds::SelectFolder;
  q.Title = title_;
  q.Message = promptText_;
  q.SuggestedFileName = suggestedFileName_;
  q.InitialFolder = initialFolder_;
  q.Filter = FilterText();
  // A folder dialog gets no filters, though the question still carries the filter text.
  const std::vector<FilterEntry> filters =
      kind_ != Kinds::SelectFolder ? FilterList() : std::vector<FilterEntry>();
  for (const auto &f : filters)
    q.FilterCaptions.push_back(f.Caption);
  if (auto a = ScriptedAnswers::Take(q)) {
    using K = ScriptedAnswers::Answer::Kinds;
    if (a->Kind == K::Cancel)
      return {};
    if (a->Kind != K::Files)
      throw UnsupportedOperationException("a file dialog was answered with no file");
    // Holds a scripted answer to the same limit as the real dialog: with single selection, only
    // the first of several files is returned.
    if (!multiple && a->Files.size() > 1)
      return {a->Files.front()};
    return a->Files;
  }

  GtkFileChooserAction action = kind_ == Kinds::Open   ? GTK_FILE_CHOOSER_ACTION_OPEN
                                : kind_ == Kinds::Save ? GTK_FILE_CHOOSER_ACTION_SAVE
                                                       : GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
  std::string accept = !actionCaption_.empty() ? gui_internal::MnemonicText(actionCaption_)
                       : kind_ == Kinds::Open  ? "_Open"
                       : kind_ == Kinds::Save  ? "_Save"
                                               : "_Select";
  // The varargs list of button and response pairs must end in nullptr, and accept has to outlive
  // the call that reads its c_str().
  GtkWidget *d = gtk_file_chooser_dialog_new(
      title_.empty() ? nullptr : title_.c_str(), gui_internal::DialogParentWindow(parent), action,
      "_Cancel", GTK_RESPONSE_CANCEL, accept.c_str(), GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser *fc = GTK_FILE_CHOOSER(d);
  g_signal_connect(d, "key-press-event", G_CALLBACK(RealizeFocusForKey), nullptr);
  g_signal_connect(d, "key-release-event", G_CALLBACK(RealizeFocusForKey), nullptr);
  gtk_file_chooser_set_local_only(fc, TRUE);
  gtk_file_chooser_set_select_multiple(fc, multiple);
  if (kind_ == Kinds::Save)
    gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
  // The initial folder may be given as a file, in which case its parent is opened.
  if (!initialFolder_.IsEmpty()) {
    FolderItem folder = initialFolder_.IsFolder() ? initialFolder_ : initialFolder_.Parent();
    gtk_file_chooser_set_current_folder(fc, folder.NativePath().c_str());
  }
  if (!suggestedFileName_.empty()) {
    // A name to save under need not exist, so it is only put in the name field. The other kinds
    // select an existing item, which takes a full path, so without an initial folder the
    // suggestion has no effect.
    if (kind_ == Kinds::Save)
      gtk_file_chooser_set_current_name(fc, suggestedFileName_.c_str());
    else if (!initialFolder_.IsEmpty())
      gtk_file_chooser_select_filename(
          fc, initialFolder_.Child(suggestedFileName_).NativePath().c_str());
  }
  for (const auto &entry : filters) {
    GtkFileFilter *f = gtk_file_filter_new();
    gtk_file_filter_set_name(f, entry.Caption.c_str());
    for (const auto &pattern : entry.Patterns)
      gtk_file_filter_add_pattern(f, pattern.c_str());
    for (const auto &type : entry.MimeTypes)
      gtk_file_filter_add_mime_type(f, type.c_str());
    // The chooser takes over the new filter's floating reference, so it is not released here.
    gtk_file_chooser_add_filter(fc, f);
  }
  std::vector<FolderItem> out;
  // Blocks in a nested main loop; Cancel, Escape and closing the window give other responses and
  // leave the list empty.
  if (gtk_dialog_run(GTK_DIALOG(d)) == GTK_RESPONSE_ACCEPT) {
    // The list and its strings belong to the caller, so each string is freed once its FolderItem
    // is built, and then the list.
    GSList *names = gtk_file_chooser_get_filenames(fc);
    for (GSList *n = names; n; n = n->next) {
      out.emplace_back(static_cast<char *>(n->data));
      g_free(n->data);
    }
    g_slist_free(names);
  }
  // gtk_dialog_run leaves the dialog alive, so it is destroyed on both outcomes, after the names
  // were read.
  gtk_widget_destroy(d);
  return out;
}

} // namespace platform
