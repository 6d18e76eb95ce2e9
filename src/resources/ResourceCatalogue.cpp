/*
 * Reads the controls, clips, libraries and line lists of a data folder from disk, anew on each
 * call, with nothing kept in between. The plain lists go through ReadWholeFile and then TextLines;
 * the loaders of controls, clips and libraries walk EntriesByName over a FolderReader and read by
 * path relative to that open folder. The library names tie two folders together: LibraryHelpFile
 * decides whether a name may have help, LoadLibraryEntries adds the mark, and LibraryBaseName
 * takes it off again for comparing. Only WriteDefaultLibraries and AppendPaletteLine write, the
 * first replacing its file, the second adding to it.
 */
#include "resources/ResourceCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Text.h"
#include "platform/io/AtomicFile.h"

using platform::FolderItem;

namespace resources {

std::string ReadWholeFile(const FolderItem &file) {
  // A filter choice reads a few files of every control folder: a plain C stream costs a small
  // part of what a file stream with its locale does. A folder opens but reads nothing.
  if (file.IsEmpty())
    return {};
  // Binary mode keeps line ends and zero bytes as they are; sorting out the line ends is left to
  // TextLines.
  std::FILE *in = std::fopen(file.NativePath().c_str(), "rb");
  if (!in)
    return {};
  std::string out;
  char buffer[8192];
  // A count of 0 ends the loop, at the end of the file or at a read error: 10000 bytes arrive as
  // 8192, then 1808, then 0. Appending by count keeps zero bytes in the text.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
    out.append(buffer, n);
  std::fclose(in);
  return out;
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  // Tells a last line without a line end from no line at all. "a\r\n\nb" gives "a", "" and "b":
  // the pair counts once, the lone LF closes an empty line, and "b" is still open when the text
  // ends.
  bool open = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      lines.push_back(std::move(line));
      // A moved-from string has no promised content, so it must be cleared before the next line is
      // gathered.
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  if (open)
    lines.push_back(std::move(line));
  return lines;
}

std::vector<FolderItem> ChildrenByName(const FolderItem &folder) {
  std::vector<FolderItem> items;
  if (folder.IsEmpty() || !folder.IsFolder())
    return items;
  // The listing may still fail after the check above, for instance when the folder has just gone;
  // that too counts as no children.
  try {
    items = folder.Children();
  } catch (const std::exception &) {
    return {};
  }
  std::stable_sort(items.begin(), items.end(), [](const FolderItem &a, const FolderItem &b) {
    return platform::CompareCI(a.Name(), b.Name()) < 0;
  });
  return items;
}

namespace {

// A folder's entries as ChildrenByName orders them: by name ignoring case, equal names in byte
// order.
std::vector<FolderItem::FolderReader::Entry> EntriesByName(const FolderItem::FolderReader &folder) {
  auto entries = folder.Entries();
  // The sort must be stable: names that differ only in case compare as equal and keep the order in
  // which Entries gave them.
  std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
    return platform::CompareCI(a.Name, b.Name) < 0;
  });
  return entries;
}

} // namespace

// No filter and an empty filter differ: without one the ".filter" file is not looked at, while an
// empty one still demands that the file exists.
std::vector<ToolboxControl> LoadToolboxControls(const FolderItem &controlsFolder,
                                                const std::optional<std::string> &filter) {
  // Every filter choice refills the toolbox from the disk. Each file is looked at once, through
  // the controls folder held open, and opened without asking first whether it is there: the
  // system calls, not the bytes, were nearly all of the refill's time.
  std::vector<ToolboxControl> controls;
  if (controlsFolder.IsEmpty())
    return controls;
  const FolderItem::FolderReader folders(controlsFolder);
  for (const auto &entry : EntriesByName(folders)) {
    if (!entry.IsFolder)
      continue;
    const std::string &name = entry.Name;
    // Paths are relative to the controls folder: the entry "card" gives "card/card", and with the
    // ending "card/card.ctl".
    const std::string base = name + "/" + name;
    // A filter leaves most controls out: their ".filter" is the only file read.
    if (filter) {
      const FolderItem::Contents filterFile = folders.Read(base + ".filter");
      if (!filterFile.Exists || platform::FindCI(filterFile.Bytes, *filter) == std::string::npos)
        continue;
    }
    FolderItem::Contents ctl = folders.Read(base + ".ctl");
    if (!ctl.IsFile())
      continue;
    ToolboxControl control;
    control.Name = name;
    // Moved, not copied, which is why ctl is not const; its bytes must not be used below this
    // line.
    control.Definition = std::move(ctl.Bytes);
    const FolderItem::EntryInfo png = folders.InfoOf(base + ".png");
    // Without a picture, or with a folder of that name, PictureFile stays empty, the date unset
    // and the length 0.
    if (png.Exists && !png.IsFolder) {
      control.PictureFile = controlsFolder.Child(name).Child(name + ".png");
      control.PictureModified = png.Modified;
      control.PictureLength = png.Length;
    }
    FolderItem::Contents props = folders.Read(base + ".props");
    if (props.IsFile())
      control.Properties = std::move(props.Bytes);
    controls.push_back(std::move(control));
  }
  return controls;
}

std::vector<std::string> LoadFilterNames(const FolderItem &frameworkFolder) {
  if (frameworkFolder.IsEmpty())
    return {};
  return TextLines(ReadWholeFile(frameworkFolder.Child("filters.txt")));
}

std::vector<ClipCategory> LoadClipCategories(const FolderItem &clipsFolder) {
  std::vector<ClipCategory> categories;
  if (clipsFolder.IsEmpty())
    return categories;
  const FolderItem::FolderReader clips(clipsFolder);
  for (const auto &entry : EntriesByName(clips)) {
    if (!entry.IsFolder)
      continue;
    ClipCategory category{entry.Name, {}};
    // Opened by name through the clips reader, so the clips below are read by their bare file
    // names.
    const FolderItem::FolderReader folder(clips, entry.Name);
    for (const auto &clip : EntriesByName(folder))
      if (!clip.IsFolder)
        category.Clips.emplace_back(clip.Name, folder.Read(clip.Name).Bytes);
    // Added even when no clip was found, so an empty category folder still gets its row.
    categories.push_back(std::move(category));
  }
  return categories;
}

// The name becomes both a folder and a file name, so it must be one plain path step. An empty
// name, "." or "..", or one with a slash would lead out of the control's own folder and gets an
// empty item instead.
FolderItem LibraryHelpFile(const FolderItem &controlsFolder, const std::string &name) {
  if (controlsFolder.IsEmpty() || name.empty() || name.find('/') != std::string::npos ||
      name == "." || name == "..")
    return {};
  return controlsFolder.Child(name).Child(name + ".help");
}

std::vector<LibraryEntry> LoadLibraryEntries(const FolderItem &librariesFolder,
                                             const FolderItem &controlsFolder) {
  std::vector<LibraryEntry> entries;
  if (librariesFolder.IsEmpty())
    return entries;
  const FolderItem::FolderReader libraries(librariesFolder);
  // The help files lie in the controls folder: read through it held open, like the libraries.
  std::optional<FolderItem::FolderReader> controls;
  for (const auto &file : EntriesByName(libraries)) {
    if (file.IsFolder)
      continue;
    // "ui.min.txt" gives "ui"; a name without a dot is taken whole, since substr accepts npos as
    // its length. A name that starts with a dot gives "", for which LibraryHelpFile answers empty,
    // so it gets no mark.
    std::string name = file.Name.substr(0, file.Name.find('.'));
    std::string shown = name;
    if (!LibraryHelpFile(controlsFolder, name).IsEmpty()) {
      // Opened at the first name that can have help, then kept for the rest; with no such name the
      // controls folder is not opened at all.
      if (!controls)
        controls.emplace(controlsFolder);
      if (!platform::Trim(controls->Read(name + "/" + name + ".help").Bytes).empty())
        shown += kHelpMark;
    }
    entries.push_back({shown, libraries.Read(file.Name).Bytes});
  }
  return entries;
}

std::string LibraryBaseName(std::string_view shown) {
  std::string s(shown);
  // The mark begins with its own blank, so erasing it from "jquery" plus mark leaves "jquery" with
  // nothing behind it.
  size_t at = s.find(kHelpMark);
  if (at != std::string::npos)
    s.erase(at, kHelpMark.size());
  return platform::Trim(s);
}

bool LibraryNameMatches(std::string_view shown, std::string_view name) {
  return platform::EqualsCI(shown, name) ||
         platform::EqualsCI(LibraryBaseName(shown), LibraryBaseName(name));
}

std::vector<HelpEntry> ParseLibraryHelp(std::string_view text) {
  std::vector<HelpEntry> entries;
  for (const std::string &line : TextLines(text)) {
    size_t bar = line.find('|');
    if (bar == std::string::npos) {
      entries.push_back({platform::Trim(line), {}});
      continue;
    }
    // For "Docs | addr | x" bar is 5 and next is 12, so 6 characters from position 6 are taken, "
    // addr ", and trimmed. Without a second bar the address runs to the end of the line.
    size_t next = line.find('|', bar + 1);
    entries.push_back(
        {platform::Trim(line.substr(0, bar)),
         platform::Trim(line.substr(bar + 1, next == std::string::npos ? std::string::npos
                                                                       : next - bar - 1))});
  }
  return entries;
}

std::vector<std::string> ReadDefaultLibraries(const FolderItem &file) {
  std::vector<std::string> names;
  // The temporary vector lives as long as the loop, so its lines can be moved out. Trim only
  // decides whether a line is blank; the name is kept with its outer blanks.
  for (std::string &line : TextLines(ReadWholeFile(file)))
    if (!platform::Trim(line).empty())
      names.push_back(std::move(line));
  return names;
}

bool WriteDefaultLibraries(const FolderItem &file, const std::vector<std::string> &names) {
  if (file.IsEmpty())
    return false;
  std::string text;
  // Each name gets a line end, the last too; no names make an empty file. A blank name would be
  // written but dropped by ReadDefaultLibraries.
  for (const std::string &name : names)
    text += name + "\n";
  try {
    platform::WriteFileAtomically(file, text);
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

std::vector<std::string> RequiredLibraryNames(std::string_view text) {
  std::vector<std::string> names;
  for (const std::string &line : TextLines(text)) {
    std::string name = platform::Trim(line);
    if (!name.empty())
      names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::string> LoadPaletteLines(const FolderItem &frameworkFolder) {
  std::vector<std::string> lines;
  if (frameworkFolder.IsEmpty())
    return lines;
  for (std::string &line : TextLines(ReadWholeFile(frameworkFolder.Child("colors.txt"))))
    if (!platform::Trim(line).empty())
      lines.push_back(std::move(line));
  return lines;
}

bool AppendPaletteLine(const FolderItem &frameworkFolder, const std::string &line) {
  if (frameworkFolder.IsEmpty())
    return false;
  // Append mode makes a missing file but not a missing folder; in that case the stream has failed
  // and the result is false.
  std::ofstream out(frameworkFolder.Child("colors.txt").NativePath(),
                    std::ios::binary | std::ios::app);
  out << line << "\n";
  // Flushed before the state is asked for: a write error that showed only when the destructor
  // closes the file would be lost.
  out.flush();
  return static_cast<bool>(out);
}

std::vector<CSSRuleRow> LoadCSSRuleRows(const FolderItem &frameworkFolder) {
  std::vector<CSSRuleRow> rows;
  if (frameworkFolder.IsEmpty())
    return rows;
  for (const std::string &line :
       TextLines(ReadWholeFile(frameworkFolder.Child("css").Child("properties.txt")))) {
    if (platform::Trim(line).empty())
      continue;
    std::vector<std::string> fields = platform::Split(line, "|");
    // Pads short rows so that the three accesses below stay in range: "margin|Space outside" gets
    // an empty Tag. The max keeps longer rows as they are; fields after the third are not used.
    fields.resize(std::max<size_t>(fields.size(), 3));
    rows.push_back({fields[0], fields[1], fields[2]});
  }
  return rows;
}

bool IsWebAddress(std::string_view text) {
  // Only the test sees the trimmed copy; the caller's text keeps its blanks and must be trimmed
  // separately where that matters.
  std::string t = platform::Trim(text);
  return platform::StartsWithCI(t, "http://") || platform::StartsWithCI(t, "https://");
}

} // namespace resources
