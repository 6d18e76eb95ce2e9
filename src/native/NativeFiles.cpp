/*
 * Reads and edits the files of a Cordova project folder on disk. Reads go through ReadIfFile and
 * writes through WriteReplacing, which turn a platform::RuntimeException into an empty optional or
 * false; the editing functions pass that on as a FileChange or a bool. No state is kept between
 * calls, so each one looks at the disk afresh. XML is edited in two ways: SetConfigVersion patches
 * the raw text and keeps all other bytes, while SetConfigDetails parses the document, changes the
 * tree and writes it out newly formatted.
 */
#include "native/NativeFiles.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <sstream>

#include "dialogs/model/PluginRows.h"
#include "platform/core/Exceptions.h"
#include "platform/core/HTMLEscape.h"
#include "platform/core/Text.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"

using platform::FolderItem;

namespace {

// A missing file, a folder and a failed read all give the same empty result. A caller that must
// tell them apart tests Exists() first, as RaiseGradleSdkLevels does.
std::optional<std::string> ReadIfFile(const FolderItem &f) {
  if (!f.Exists() || f.IsFolder())
    return std::nullopt;
  try {
    return platform::ReadFileBytes(f);
  } catch (const platform::RuntimeException &) {
    return std::nullopt;
  }
}

// The check for a read-only file has to come first: a rename needs write permission on the folder,
// not on the file it replaces, so it could overwrite a protected file. A missing file passes,
// which lets CorrectGradle create local.properties.
bool WriteReplacing(const FolderItem &f, const std::string &bytes) {
  if (f.Exists() && !f.IsWriteable())
    return false;
  try {
    platform::WriteFileAtomically(f, bytes);
    return true;
  } catch (const platform::RuntimeException &) {
    return false;
  }
}

// The byte range of the root element's start tag ("<widget ... >"), skipping the declaration,
// comments, processing instructions and a doctype.
bool FindRootStartTag(const std::string &xml, size_t &begin, size_t &end) {
  size_t i = 0;
  while ((i = xml.find('<', i)) != std::string::npos) {
    // Comments are tested before the general "<!" case, which they would also match; a '>' inside
    // a comment would then end the skip too early.
    if (xml.compare(i, 4, "<!--") == 0) {
      i = xml.find("-->", i);
      if (i == std::string::npos)
        return false;
      i += 3;
    } else if (xml.compare(i, 2, "<?") == 0) {
      i = xml.find("?>", i);
      if (i == std::string::npos)
        return false;
      i += 2;
    } else if (xml.compare(i, 2, "<!") == 0) {
      i = xml.find('>', i);
      if (i == std::string::npos)
        return false;
      ++i;
    } else {
      begin = i;
      // A '>' is legal inside a quoted attribute value, so only one outside quotes ends the tag.
      // For <w a=">"> the '>' at 6 is passed over and end becomes 8.
      char quote = 0;
      for (size_t j = i + 1; j < xml.size(); ++j) {
        const char c = xml[j];
        if (quote) {
          if (c == quote)
            quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          end = j;
          return true;
        }
      }
      return false;
    }
  }
  return false;
}

} // namespace

// A path that is not a folder gives the default contents: no texts, no plug-ins and all platform
// flags false.
NativeProjectContents ReadNativeProject(const FolderItem &project, const std::string &appName) {
  NativeProjectContents c;
  if (!project.IsFolder())
    return c;
  c.ConfigXML = ReadIfFile(project.Child("config.xml"));
  const FolderItem plugins = project.Child("plugins");
  if (plugins.IsFolder())
    for (const auto &entry : plugins.Children())
      if (entry.IsFolder())
        c.Plugins.push_back(entry.Name());
  const FolderItem platforms = project.Child("platforms");
  if (platforms.IsFolder()) {
    for (const auto &entry : platforms.Children()) {
      const std::string name = entry.Name();
      if (name == "android") {
        c.Android = true;
        c.AndroidManifest =
            ReadIfFile(entry.Child("app").Child("src").Child("main").Child("AndroidManifest.xml"));
      } else if (name == "ios") {
        c.IOS = true;
        // The plist's folder and file name both contain the app name, so without one there is no
        // path to build and InfoPlist stays empty.
        if (!appName.empty())
          c.InfoPlist = ReadIfFile(entry.Child(appName).Child(appName + "-Info.plist"));
      } else if (name == "electron") {
        c.Electron = true;
      }
    }
  }
  return c;
}

std::vector<std::string> MissingFromProject(const FolderItem &project,
                                            const std::vector<std::string> &platforms,
                                            const std::vector<std::string> &pluginRows) {
  std::vector<std::string> missing;
  if (!project.Child("config.xml").Exists())
    return {"config.xml"};
  for (const auto &p : platforms) {
    const std::string name = platform::Lowercase(p);
    if (!project.Child("platforms").Child(name).IsFolder())
      missing.push_back(name);
  }
  // cordova records a plug-in in package.json once it was added.
  nlohmann::json package;
  // With exceptions turned off, malformed JSON gives a discarded value instead of throwing. That
  // value and the null left by an unreadable package.json both fail is_object() below, so plug-ins
  // are then judged by their folders alone.
  if (auto text = ReadIfFile(project.Child("package.json")))
    package = nlohmann::json::parse(*text, nullptr, false);
  auto recorded = [&](const std::string &name) {
    if (!package.is_object())
      return false;
    for (const char *key : {"devDependencies", "dependencies"}) {
      auto it = package.find(key);
      if (it != package.end() && it->is_object() && it->contains(name))
        return true;
    }
    return false;
  };
  for (const auto &row : pluginRows) {
    std::string name = PluginOfRow(platform::Trim(row));
    if (name.empty() || name.rfind("https://", 0) == 0)
      continue;
    const size_t version = name.find('@', 1);
    if (version != std::string::npos)
      name.erase(version);
    // Only a single path component may be looked up as a folder; "." and ".." would match folders
    // that always exist. A scoped name contains '/', so it counts as present only through
    // package.json.
    const bool folder = name.find('/') == std::string::npos && name != "." && name != ".." &&
                        project.Child("plugins").Child(name).IsFolder();
    if (!folder && !recorded(name))
      missing.push_back(name);
  }
  return missing;
}

// Existence is tested before reading so that a missing file gives Unchanged and one that fails to
// read gives Unreadable. Only the exact text with level 29 is matched; other levels stay as they
// are.
FileChange RaiseGradleSdkLevels(const FolderItem &androidFolder) {
  const FolderItem gradle = androidFolder.Child("build.gradle");
  if (!gradle.Exists())
    return FileChange::Unchanged;
  auto text = ReadIfFile(gradle);
  if (!text)
    return FileChange::Unreadable;
  std::string changed =
      platform::ReplaceAll(*text, "defaultTargetSdkVersion=29", "defaultTargetSdkVersion=30");
  changed =
      platform::ReplaceAll(changed, "defaultCompileSdkVersion=29", "defaultCompileSdkVersion=30");
  return WriteReplacing(gradle, changed) ? FileChange::Done : FileChange::WriteFailed;
}

FileChange CorrectGradle(const FolderItem &androidFolder, const std::string &sdkPath) {
  const std::string sdk = platform::Trim(sdkPath);
  if (sdk.empty())
    return FileChange::Unchanged;
  const FolderItem props = androidFolder.Child("local.properties");
  std::string text = ReadIfFile(props).value_or("");
  std::string out;
  bool set = false;
  for (const auto &line : platform::Split(text, "\n")) {
    // The first sdk.dir line is replaced where it stands and later duplicates are dropped, so the
    // result holds exactly one. Empty lines are dropped as well, and a file without the entry gets
    // it at the end.
    if (platform::Trim(line).rfind("sdk.dir=", 0) == 0) {
      if (!set)
        out += "sdk.dir=" + sdk + "\n";
      set = true;
    } else if (!line.empty()) {
      out += line + "\n";
    }
  }
  if (!set)
    out += "sdk.dir=" + sdk + "\n";
  return WriteReplacing(props, out) ? FileChange::Done : FileChange::WriteFailed;
}

// The parse only proves that the text is well-formed; the tree is then thrown away and the edit is
// made in the text, so formatting and comments survive. As FindRootStartTag skips the XML
// declaration, the version in <?xml version="1.0"?> is never the one changed.
FileChange SetConfigVersion(const FolderItem &configFile, const std::string &version) {
  auto text = ReadIfFile(configFile);
  if (!text)
    return FileChange::Unreadable;
  pugi::xml_document doc;
  if (!doc.load_buffer(text->data(), text->size()) || !doc.document_element())
    return FileChange::Unreadable;
  size_t begin = 0, end = 0;
  if (!FindRootStartTag(*text, begin, end))
    return FileChange::Unreadable;
  const std::string value = platform::EscapeHTMLText(version); // fits either quote
  std::string out = *text;
  // Find the attribute among the tag's own (outside quoted values).
  size_t i = begin + 1;
  while (i < end && !std::isspace(static_cast<unsigned char>(out[i])) && out[i] != '/')
    ++i;
  while (i < end) {
    while (i < end && (std::isspace(static_cast<unsigned char>(out[i])) || out[i] == '/'))
      ++i;
    const size_t nameStart = i;
    while (i < end && out[i] != '=' && !std::isspace(static_cast<unsigned char>(out[i])))
      ++i;
    const std::string name = out.substr(nameStart, i - nameStart);
    // The name may have ended at a space, as in version = "1.0.0", so everything up to the opening
    // quote is skipped.
    while (i < end && out[i] != '"' && out[i] != '\'')
      ++i;
    if (i >= end)
      break;
    const char quote = out[i];
    const size_t valueStart = i + 1;
    const size_t valueEnd = out.find(quote, valueStart);
    if (valueEnd == std::string::npos || valueEnd > end)
      return FileChange::Unreadable;
    // The whole name must match, so an attribute that merely contains "version" is left alone. In
    // <widget id="a" version="1.0.0"> the value spans 24 to 29 and only that range is replaced.
    // The function returns at once because begin and end no longer fit the text after a
    // replacement.
    if (name == "version") {
      out.replace(valueStart, valueEnd - valueStart, value);
      return WriteReplacing(configFile, out) ? FileChange::Done : FileChange::WriteFailed;
    }
    i = valueEnd + 1;
  }
  // No version yet: it goes right after the element's name.
  size_t nameEnd = begin + 1;
  // For <widget id="a"> nameEnd is 7, giving <widget version="1.2.0" id="a">. Stopping at '/'
  // keeps the new attribute inside a self-closed <widget/>.
  while (nameEnd < end && !std::isspace(static_cast<unsigned char>(out[nameEnd])) &&
         out[nameEnd] != '/' && out[nameEnd] != '>')
    ++nameEnd;
  out.insert(nameEnd, " version=\"" + value + "\"");
  return WriteReplacing(configFile, out) ? FileChange::Done : FileChange::WriteFailed;
}

FileChange SetConfigDetails(const FolderItem &configFile, const std::string &name,
                            const std::string &description, const std::string &version) {
  auto text = ReadIfFile(configFile);
  if (!text)
    return FileChange::Unreadable;
  pugi::xml_document doc;
  // The default options drop the declaration, comments, doctype and processing instructions, and
  // saving would then lose them from the file. Whitespace is kept only where it is an element's
  // sole content; the indentation between elements is made anew by save.
  const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                           pugi::parse_ws_pcdata_single | pugi::parse_doctype | pugi::parse_pi;
  if (!doc.load_buffer(text->data(), text->size(), options) || !doc.document_element())
    return FileChange::Unreadable;
  pugi::xml_node root = doc.document_element();
  auto setChild = [&](const char *tag, const std::string &value) {
    pugi::xml_node node = root.child(tag);
    if (!node)
      node = root.append_child(tag);
    // All old content goes, including CDATA and nested elements, so that the new text is the only
    // child. The element's own attributes stay, and pugixml escapes the text when saving.
    while (node.first_child())
      node.remove_child(node.first_child());
    node.append_child(pugi::node_pcdata).set_value(value.c_str());
  };
  setChild("name", name);
  setChild("description", description);
  if (!root.attribute("version"))
    root.append_attribute("version");
  root.attribute("version").set_value(version.c_str());
  std::ostringstream os;
  doc.save(os, "    ", pugi::format_default);
  return WriteReplacing(configFile, os.str()) ? FileChange::Done : FileChange::WriteFailed;
}

bool EmptyProjectWww(const FolderItem &project) {
  const FolderItem config = project.Child("config.xml");
  // config.xml must be a real file, not a link, before anything is deleted; this keeps a wrong
  // folder from having its "www" emptied.
  if (!config.Exists() || config.IsFolder() || config.IsAlias())
    return false;
  const FolderItem www = project.Child("www");
  // A linked "www" must go before the listing below, which would otherwise delete the contents of
  // the link's target. A new folder then takes its place.
  if (www.IsAlias())
    www.Remove(); // the link goes, what it points at stays
  if (!www.Exists()) {
    www.CreateFolder();
    return true;
  }
  for (const auto &entry : www.Children())
    entry.RemoveRecursive();
  return true;
}

// WriteReplacing alone would create a missing file, so existence is required here.
bool ReplaceExistingFile(const FolderItem &file, const std::string &text) {
  if (!file.Exists() || file.IsFolder())
    return false;
  return WriteReplacing(file, text);
}
