#include "seed/SeedCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <regex>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
#include "platform/io/FileLock.h"
#include "platform/io/SHA256.h"
#include "platform/io/SpecialFolder.h"
#include "platform/sys/Shell.h"
#include "resources/ControlInsertion.h"
#include "seed/SeedMarkup.h"

using platform::FolderItem;

namespace seed {
namespace {

std::vector<std::string> SplitLf(const std::string &text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    size_t nl = text.find('\n', from);
    out.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    if (nl == std::string::npos)
      return out;
    from = nl + 1;
  }
}

// The lines of a list file as its reader makes them: split at LF, an empty text is no line.
std::vector<std::string> ListLines(const std::string &text) {
  if (text.empty())
    return {};
  return SplitLf(text);
}

std::vector<std::string> Fields(const std::string &line) {
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    size_t bar = line.find('|', from);
    out.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos)
      return out;
    from = bar + 1;
  }
}

std::string Lower(std::string s) {
  for (char &c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool HasBlankEnds(const std::string &s) {
  return !s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) ||
                        std::isspace(static_cast<unsigned char>(s.back())));
}

bool EndsWith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int LineOf(const std::string &text, size_t pos) {
  return static_cast<int>(std::count(
             text.begin(), text.begin() + static_cast<long>(std::min(pos, text.size())), '\n')) +
         1;
}

// "line N: what" from the readers, split back into its number and text.
std::pair<int, std::string> SplitLine(const std::string &error) {
  if (error.rfind("line ", 0) == 0) {
    size_t colon = error.find(':');
    if (colon != std::string::npos)
      return {std::atoi(error.c_str() + 5), error.substr(colon + 2)};
  }
  return {0, error};
}

const char *const kTextExtensions[] = {".txt",
                                       ".ctl",
                                       ".props",
                                       ".script",
                                       ".css",
                                       ".filter",
                                       ".libs",
                                       ".help",
                                       ".template",
                                       ".page",
                                       ".dialog",
                                       ".js",
                                       ".html",
                                       ".ini",
                                       ".version",
                                       ".manifest",
                                       ".morrin_template",
                                       ".loc",
                                       ".svg"};

bool IsText(const std::string &name) {
  if (name == "framework.version" || name == "framework.manifest" || name == "required.libs")
    return true;
  for (const char *ext : kTextExtensions)
    if (EndsWith(name, ext))
      return true;
  return false;
}

// The checker of the default CheckScripts: each file parsed as a classic script, as the page
// runs the joined scripts.
constexpr const char *kNodeChecker =
    "const fs=require('fs'),vm=require('vm');"
    "for(const f of process.argv.slice(1)){try{new "
    "vm.Script(fs.readFileSync(f,'utf8'),{filename:f});"
    "console.log('ok')}catch(e){console.log('error '+String(e.message).replace(/\\n/g,' '))}}";

std::vector<std::string> NodeCheck(const std::vector<std::string> &scripts) {
  std::vector<std::string> answers(scripts.size());
  if (scripts.empty())
    return answers;
  FolderItem dir;
  try {
    dir = platform::MakeUniqueFolder(platform::SpecialFolder::Temporary(), "seedcheck-");
  } catch (const platform::IOException &e) {
    std::fill(answers.begin(), answers.end(), "no scratch folder for node: " + e.Message());
    return answers;
  }
  std::vector<std::string> argv = {"node", "-e", kNodeChecker};
  for (size_t i = 0; i < scripts.size(); ++i) {
    FolderItem f = dir.Child("s" + std::to_string(i) + ".js");
    platform::WriteFileAtomically(f, scripts[i]);
    argv.push_back(f.NativePath());
  }
  platform::Shell shell;
  shell.SetTimeout(600000);
  shell.Execute(argv);
  std::vector<std::string> lines = SplitLf(shell.Result());
  dir.RemoveRecursive();
  if (shell.ExitCode() != 0 || lines.size() < scripts.size()) {
    std::fill(answers.begin(), answers.end(),
              "node could not check the scripts (is nodejs installed?): " +
                  shell.Result().substr(0, 200));
    return answers;
  }
  for (size_t i = 0; i < scripts.size(); ++i)
    answers[i] = lines[i] == "ok" ? "" : lines[i].substr(lines[i].rfind("error ", 0) == 0 ? 6 : 0);
  return answers;
}

const std::vector<std::string> kTopLevel = {"appserver",
                                            "clips",
                                            "colors.txt",
                                            "controls",
                                            "cordova_event_handlers.txt",
                                            "css",
                                            "docs",
                                            "event_handlers.txt",
                                            "filters.txt",
                                            "framework.manifest",
                                            "framework.version",
                                            "libraries",
                                            "libraries.default",
                                            "localization",
                                            "templates",
                                            "viewtypes"};

const std::vector<std::string> kViewTypes = {"Dialog", "Page", "Tabs", "Template"};
const std::vector<std::string> kViewTypeFiles = {"icon.png", "view.css", "view.ctl", "view.script",
                                                 "view.template"};

std::set<std::string> OnsNames(const std::string &text) {
  std::set<std::string> out;
  static const std::regex element("<(ons-[a-z-]+)");
  static const std::regex call("\\b(ons(\\.[A-Za-z]+)+)\\s*\\(");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), element);
       it != std::sregex_iterator(); ++it)
    out.insert((*it)[1]);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator();
       ++it)
    out.insert((*it)[1]);
  return out;
}

} // namespace

std::string SeedFault::Text() const {
  return file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + rule + ": " + message;
}

SeedCheck::SeedCheck(FolderItem seed) : seed_(std::move(seed)) {
  CheckScripts = NodeCheck;
}

void SeedCheck::Fault(const std::string &file, int line, const std::string &rule,
                      const std::string &message) {
  faults_.push_back({file, line, rule, message});
}

namespace {
FolderItem ItemAt(const FolderItem &root, const std::string &rel) {
  FolderItem item = root;
  for (const std::string &part : SplitLf(platform::ReplaceAll(rel, "/", "\n")))
    if (!part.empty())
      item = item.Child(part);
  return item;
}
} // namespace

std::string SeedCheck::Read(const std::string &rel) {
  try {
    return platform::ReadFileBytes(ItemAt(seed_, rel));
  } catch (const platform::IOException &) {
    return "";
  }
}

bool SeedCheck::Has(const std::string &rel) const {
  FolderItem item = ItemAt(seed_, rel);
  return item.Exists() && !item.IsFolder();
}

bool SeedCheck::IsFolder(const std::string &rel) const {
  return ItemAt(seed_, rel).IsFolder();
}

std::vector<std::string> SeedCheck::Entries(const std::string &rel) const {
  std::vector<std::string> names;
  FolderItem folder = ItemAt(seed_, rel);
  if (!folder.IsFolder())
    return names;
  try {
    for (const FolderItem &child : folder.Children())
      names.push_back(child.Name());
  } catch (const platform::IOException &) {
  }
  return names;
}

std::vector<SeedFault> SeedCheck::Run() {
  faults_.clear();
  scripts_.clear();
  onsUses_.clear();
  fixedMarkers_.clear();
  if (!seed_.IsFolder()) {
    Fault("", 0, "W1", "the seed folder " + seed_.NativePath() + " does not exist");
    return faults_;
  }
  CheckTree();
  CheckLists();
  CheckLibraries();
  CheckFilters();
  CheckControls();
  CheckViewTypes();
  CheckTemplates();
  CheckClips();
  CheckProperties();
  CheckEvents();
  CheckColours();
  CheckLocalization();
  CheckHelp();
  CheckManifest();
  CheckBuiltTemplates();
  RunScripts();
  return faults_;
}

// W1, W2, W4: the entries at the top, the encoding and line ends of every text, names, links.
void SeedCheck::CheckTree() {
  for (const std::string &name : Entries("")) {
    if (std::find(kTopLevel.begin(), kTopLevel.end(), name) == kTopLevel.end())
      Fault(name, 0, "W1",
            "is not an entry of the seed (htdocs/ and recent.log are made by the studio)");
  }
  if (Has("localization/default.txt"))
    Fault("localization/default.txt", 0, "W1", "would skip the language choice of the first start");
  std::function<void(const std::string &)> walk = [&](const std::string &rel) {
    for (const std::string &name : Entries(rel)) {
      std::string path = rel.empty() ? name : rel + "/" + name;
      FolderItem item = ItemAt(seed_, path);
      if (item.IsAlias()) {
        Fault(path, 0, "W4", "is a symbolic link");
        continue;
      }
      if (HasBlankEnds(name) || name.find('|') != std::string::npos ||
          name.find(" \xE2\x9D\x93") != std::string::npos)
        Fault(path, 0, "W2", "the name has blanks at its ends or holds \"|\" or \" \xE2\x9D\x93\"");
      if (name == ".keep" && path != "appserver/.keep")
        Fault(
            path, 0, "W1",
            ".keep belongs only in appserver/ (in a catalogue it shows as an item without a name)");
      if (item.IsFolder()) {
        walk(path);
        continue;
      }
      if (!IsText(name))
        continue;
      std::string text = Read(path);
      if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        Fault(path, 1, "W2", "starts with a byte-order mark");
      if (!platform::IsValidUtf8(text))
        Fault(path, 0, "W2", "is not valid UTF-8");
      size_t cr = text.find('\r');
      if (cr != std::string::npos)
        Fault(path, LineOf(text, cr), "W2", "has a CR line end; only LF is used");
    }
  };
  walk("");
}

// W3: list files have no empty line and no final line end; colors.txt ends with LF.
void SeedCheck::CheckLists() {
  std::vector<std::string> lists = {
      "filters.txt",        "event_handlers.txt",         "cordova_event_handlers.txt",
      "css/properties.txt", "localization/languages.txt", "libraries.default"};
  for (const std::string &control : Entries("controls")) {
    if (Has("controls/" + control + "/required.libs"))
      lists.push_back("controls/" + control + "/required.libs");
    if (Has("controls/" + control + "/" + control + ".help"))
      lists.push_back("controls/" + control + "/" + control + ".help");
  }
  for (const std::string &category : Entries("templates"))
    for (const std::string &t : Entries("templates/" + category))
      if (Has("templates/" + category + "/" + t + "/required.libs"))
        lists.push_back("templates/" + category + "/" + t + "/required.libs");
  for (const std::string &list : lists) {
    if (!Has(list))
      continue;
    std::string text = Read(list);
    if (!text.empty() && text.back() == '\n')
      Fault(list, LineOf(text, text.size() - 1), "W3",
            "ends with a line end, which its reader makes an empty row of");
    std::vector<std::string> lines = ListLines(text);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].empty())
        Fault(list, static_cast<int>(i + 1), "W3", "an empty line");
  }
  if (Has("colors.txt")) {
    std::string text = Read("colors.txt");
    if (text.empty() || text.back() != '\n')
      Fault("colors.txt", LineOf(text, text.size()), "W3",
            "the last line has no line end; the colour tool appends after it");
  }
}

// L1–L6.
void SeedCheck::CheckLibraries() {
  static const std::regex name("^[a-z0-9][a-z0-9-]*\\.txt$");
  std::set<std::string> folded;
  for (const std::string &file : Entries("libraries")) {
    std::string rel = "libraries/" + file;
    if (IsFolder(rel) || !std::regex_match(file, name)) {
      Fault(rel, 0, "L1",
            "a library is a file named like \"jquery.txt\" (lower case, digits, \"-\"; no other "
            "\".\")");
      continue;
    }
    std::string lib = file.substr(0, file.size() - 4);
    if (!folded.insert(Lower(lib)).second)
      Fault(rel, 0, "L1", "a second library of this name");
    libraries_.insert(lib);
    // L2: only <style>, <script> and comments; data: addresses only.
    std::string text = Read(rel);
    static const std::regex header("^<!-- library: ([^ |]+) \\| ([^ |@]+)@([^ |]+) \\| [^|]+ \\| "
                                   "generated by scripts/make-seed, do not edit -->\n");
    std::smatch m;
    // std::regex recurses per character: only the first line goes through it.
    const std::string firstLine = text.substr(0, text.find('\n') + 1);
    if (!std::regex_search(firstLine, m, header) || m[1] != lib) {
      Fault(rel, 1, "L2",
            "the first line is not the header naming this library and its package@version");
    } else if (!PinnedPackages.empty()) {
      auto pin = PinnedPackages.find(m[2]);
      if (pin == PinnedPackages.end() || pin->second != m[3])
        Fault(rel, 1, "L2",
              "names " + std::string(m[2]) + "@" + std::string(m[3]) +
                  ", which is not the pinned package");
    }
    size_t i = 0;
    while (i < text.size()) {
      if (std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
        continue;
      }
      if (text.compare(i, 4, "<!--") == 0) {
        size_t end = text.find("-->", i);
        i = end == std::string::npos ? text.size() : end + 3;
        continue;
      }
      std::string kind = text.compare(i, 8, "<script>") == 0  ? "script"
                         : text.compare(i, 7, "<style>") == 0 ? "style"
                                                              : "";
      if (kind.empty()) {
        Fault(rel, LineOf(text, i), "L2",
              "holds something other than <style>, <script> and comments");
        break;
      }
      size_t bodyStart = i + kind.size() + 2;
      size_t end = Lower(text).find("</" + kind, bodyStart);
      if (end == std::string::npos) {
        Fault(rel, LineOf(text, i), "L2", "a <" + kind + "> that is never closed");
        break;
      }
      std::string body = text.substr(bodyStart, end - bodyStart);
      if (kind == "style") {
        const std::string lower = Lower(body);
        for (const char *opener : {"url(", "src=", "href="}) {
          for (size_t at = lower.find(opener); at != std::string::npos;
               at = lower.find(opener, at + 1)) {
            size_t v = at + std::string(opener).size();
            while (v < body.size() && (body[v] == ' ' || body[v] == '"' || body[v] == '\''))
              ++v;
            if (body.compare(v, 5, "data:") != 0)
              Fault(rel, LineOf(text, bodyStart + at), "L2",
                    "the address \"" + body.substr(v, 40) + "\" is not a data: address");
          }
        }
      } else {
        if (body.find("<!--") != std::string::npos)
          Fault(rel, LineOf(text, bodyStart + body.find("<!--")), "L2", "a script holds \"<!--\"");
        QueueScript(rel, "L2", body);
      }
      i = text.find('>', end) + 1;
      if (i == 0)
        break;
    }
  }
  // L3
  std::set<std::string> seen;
  std::vector<std::string> defaults = ListLines(Read("libraries.default"));
  for (size_t i = 0; i < defaults.size(); ++i) {
    if (!libraries_.count(defaults[i]))
      Fault("libraries.default", static_cast<int>(i + 1), "L3",
            "names \"" + defaults[i] + "\", which is not in libraries/");
    if (!seen.insert(defaults[i]).second)
      Fault("libraries.default", static_cast<int>(i + 1), "L3",
            "names \"" + defaults[i] + "\" twice");
  }
  for (const char *must : {"jquery", "onsenui"})
    if (!seen.count(must))
      Fault("libraries.default", 0, "L3", std::string("does not name ") + must);
  // L5, L6
  std::set<std::string> foldedLibs;
  for (const std::string &l : libraries_)
    foldedLibs.insert(Lower(l));
  for (const std::string &folder : Entries("controls")) {
    std::string rel = "controls/" + folder;
    bool isLibrary = libraries_.count(folder) > 0;
    if (!isLibrary) {
      if (foldedLibs.count(Lower(folder)))
        Fault(rel, 0, "L6", "a control named like a library");
      continue;
    }
    for (const std::string &entry : Entries(rel))
      if (entry != folder + ".help")
        Fault(rel + "/" + entry, 0, "L5", "a library help folder holds only " + folder + ".help");
    std::vector<std::string> lines = ListLines(Read(rel + "/" + folder + ".help"));
    for (size_t i = 0; i < lines.size(); ++i) {
      std::vector<std::string> f = Fields(lines[i]);
      if (f.size() != 2 || f[0].empty() || f[1].rfind("https://", 0) != 0)
        Fault(rel + "/" + folder + ".help", static_cast<int>(i + 1), "L5",
              "a line is \"title|https address\"");
    }
  }
}

void SeedCheck::CheckFilters() {
  filters_ = ListLines(Read("filters.txt"));
  std::set<std::string> seen;
  for (size_t i = 0; i < filters_.size(); ++i) {
    const std::string &f = filters_[i];
    int line = static_cast<int>(i + 1);
    if (f.empty() || HasBlankEnds(f))
      Fault("filters.txt", line, "F1", "an empty filter or one with blanks at its ends");
    if (!seen.insert(Lower(f)).second)
      Fault("filters.txt", line, "F1", "\"" + f + "\" twice");
    if (f == "- Show All Toolbox Items -")
      Fault("filters.txt", line, "F1", "the show-all row is added by the toolbox itself");
    for (size_t j = 0; j < filters_.size(); ++j)
      if (j != i && !f.empty() && Lower(filters_[j]).find(Lower(f)) != std::string::npos &&
          Lower(filters_[j]) != Lower(f))
        Fault("filters.txt", line, "F1",
              "\"" + f + "\" is part of \"" + filters_[j] +
                  "\", so it would show that category's controls too");
  }
}

void SeedCheck::QueueScript(const std::string &file, const std::string &rule,
                            const std::string &script) {
  scripts_.push_back({file, rule, script});
}

void SeedCheck::RunScripts() {
  std::vector<std::string> texts;
  for (const Queued &q : scripts_)
    texts.push_back(q.script);
  std::vector<std::string> answers =
      CheckScripts ? CheckScripts(texts) : std::vector<std::string>(texts.size());
  for (size_t i = 0; i < scripts_.size() && i < answers.size(); ++i)
    if (!answers[i].empty())
      Fault(scripts_[i].file, 0, scripts_[i].rule, "the script does not parse: " + answers[i]);
}

void SeedCheck::CheckMarkup(const std::string &file, const std::string &rule,
                            const std::string &markup, std::vector<std::string> *ids,
                            std::vector<std::string> *classes) {
  MarkupResult result = ReadMarkup(markup);
  for (const std::string &e : result.errors) {
    auto [line, what] = SplitLine(e);
    Fault(file, line, rule, what);
  }
  for (const std::string &id : RepeatedIds(result))
    Fault(file, 0, rule, "the id \"" + id + "\" occurs twice once the markup is in a view");
  for (const MarkupElement &e : result.elements) {
    auto id = e.attributes.find("id");
    if (ids && id != e.attributes.end())
      ids->push_back(id->second);
    auto cls = e.attributes.find("class");
    if (classes && cls != e.attributes.end())
      for (const std::string &c : SplitLf(platform::ReplaceAll(cls->second, " ", "\n")))
        if (!c.empty())
          classes->push_back(c);
  }
  // "id=" right after a tab, a line end or a quote; "input-id=" is another attribute.
  static const std::regex idWritten("(^|[^ A-Za-z0-9_-])id=\"");
  std::smatch m;
  if (std::regex_search(markup, m, idWritten))
    Fault(file, LineOf(markup, static_cast<size_t>(m.position())), rule,
          "an id not written as \" id=\\\"...\\\"\"");
}

void SeedCheck::CheckCss(const std::string &file, const std::string &rule, const std::string &css,
                         const std::vector<std::string> &ids,
                         const std::vector<std::string> &classes) {
  CssResult result = ReadCss(css);
  for (const std::string &e : result.errors) {
    auto [line, what] = SplitLine(e);
    Fault(file, line, rule, what);
  }
  for (const std::string &selector : result.selectors) {
    bool ok = false;
    for (const std::string &id : ids) {
      std::string head = "#" + id;
      if (selector.rfind(head, 0) == 0 &&
          (selector.size() == head.size() ||
           !(std::isalnum(static_cast<unsigned char>(selector[head.size()])) ||
             selector[head.size()] == '_' || selector[head.size()] == '-')))
        ok = true;
    }
    for (const std::string &c : classes) {
      std::string head = "." + c;
      if (selector.rfind(head, 0) == 0 &&
          (selector.size() == head.size() ||
           !(std::isalnum(static_cast<unsigned char>(selector[head.size()])) ||
             selector[head.size()] == '_' || selector[head.size()] == '-')))
        ok = true;
    }
    if (!ok)
      Fault(file, 0, rule,
            "the selector \"" + selector + "\" does not begin with the element's id or its class");
  }
}

void SeedCheck::CheckLibsCover(const std::string &file, const std::string &rule,
                               const std::string &uses, const std::vector<std::string> &libs) {
  auto has = [&](const char *lib) {
    return std::find(libs.begin(), libs.end(), lib) != libs.end();
  };
  struct Need {
    bool used;
    const char *lib;
  };
  const Need needs[] = {
      {uses.find("<ons-") != std::string::npos || uses.find("ons.") != std::string::npos,
       "onsenui"},
      {uses.find("<ons-icon") != std::string::npos || uses.find("icon=\"") != std::string::npos,
       "onsenui-icons"},
      {uses.find("$(") != std::string::npos, "jquery"},
      {uses.find("new Chart(") != std::string::npos, "chartjs"}};
  for (const Need &n : needs)
    if (n.used && !has(n.lib))
      Fault(file, 0, rule, std::string("does not name ") + n.lib + ", which the code uses");
  for (size_t i = 0; i < libs.size(); ++i)
    if (!libraries_.count(libs[i]))
      Fault(file, static_cast<int>(i + 1), rule == "C10" ? "L4" : rule,
            "\"" + libs[i] +
                "\" is not a library of libraries/ (lines are compared as they stand)");
}

void SeedCheck::CollectOnsUses(const std::string &text) {
  for (const std::string &n : OnsNames(text))
    onsUses_.insert(n);
}

// C1–C11 and L4.
void SeedCheck::CheckControls() {
  std::map<std::string, std::string> markers; // fixed marker -> its CSS text and first file
  for (const std::string &name : Entries("controls")) {
    std::string dir = "controls/" + name;
    if (!IsFolder(dir)) {
      Fault(dir, 0, "C1", "a plain file among the controls");
      continue;
    }
    if (libraries_.count(name))
      continue; // a library help folder, checked with the libraries
    std::string base = dir + "/" + name;
    if (!Has(base + ".ctl")) {
      Fault(dir, 0, "C1",
            "holds no " + name + ".ctl, so it is neither a control nor a library help folder");
      continue;
    }
    // C2
    const std::set<std::string> allowed = {name + ".ctl",    name + ".png", name + ".filter",
                                           name + ".script", name + ".css", name + ".props",
                                           "required.libs",  "assets"};
    for (const std::string &entry : Entries(dir))
      if (!allowed.count(entry))
        Fault(dir + "/" + entry, 0, "C2",
              "is not a file of a control (or is not spelled like the folder)");
    // C3
    std::string png = Read(base + ".png");
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        png.compare(12, 4, "IHDR") != 0) {
      Fault(base + ".png", 0, "C3", "is missing or is not a PNG picture");
    } else {
      auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(png[at + 3]));
      };
      uint32_t w = be32(16), h = be32(20);
      if (w != h || w < 20)
        Fault(base + ".png", 0, "C3",
              "is " + std::to_string(w) + " x " + std::to_string(h) +
                  "; it must be square and at least 20 px");
    }
    // C4
    if (!Has(base + ".filter")) {
      Fault(base + ".filter", 0, "C4", "is missing");
    } else {
      for (const std::string &line : ListLines(Read(base + ".filter")))
        if (std::find(filters_.begin(), filters_.end(), line) == filters_.end())
          Fault(base + ".filter", 1, "C4", "\"" + line + "\" is not a line of filters.txt");
    }
    // C5
    std::string ctl = Read(base + ".ctl");
    MarkupResult first = ReadMarkup(ctl);
    if (first.elements.empty() || first.elements.front().attributes.count("id") == 0 ||
        first.elements.front().attributes.at("id") != "$name" ||
        ctl.find(" id=\"$name\"") == std::string::npos)
      Fault(base + ".ctl", 1, "C5", "the first element does not carry id=\"$name\"");
    std::string script = Read(base + ".script");
    std::string css = Read(base + ".css");
    if (!Has(base + ".script"))
      Fault(base + ".script", 0, "C5", "is missing; every insertion would add an empty line");
    if (!Has(base + ".css"))
      Fault(base + ".css", 0, "C5", "is missing; every insertion would add an empty line");
    static const std::regex marker("^/\\*--<<([^>]+)>>--\\*/\n");
    std::smatch mm;
    if (Has(base + ".css")) {
      if (!std::regex_search(css, mm, marker)) {
        Fault(base + ".css", 1, "C5", "does not start with its marker /*--<<$name>>--*/");
      } else if (mm[1] != "$name") {
        auto [it, fresh] = fixedMarkers_.emplace(mm[1], std::make_pair(css, base + ".css"));
        if (!fresh && it->second.first != css)
          Fault(base + ".css", 1, "C5",
                "the shared marker " + std::string(mm[1]) + " has other CSS than in " +
                    it->second.second);
      }
    }
    // C6
    ControlProps props;
    if (Has(base + ".props")) {
      props = ReadProps(Read(base + ".props"));
      for (const std::string &e : props.errors) {
        auto [line, what] = SplitLine(e);
        Fault(base + ".props", line, "C6", what);
      }
      for (const std::string &p : props.names) {
        if (Lower(p).rfind("name", 0) == 0)
          Fault(base + ".props", 0, "C6",
                "the property " + p + " begins with \"name\", which \"$name\" would swallow");
        for (const std::string &q : props.names)
          if (p != q && q.rfind(p, 0) == 0)
            Fault(base + ".props", 0, "C6", "the property " + p + " is the start of " + q);
        if (ctl.find(p + "=\"$" + p + "\"") == std::string::npos)
          Fault(base + ".ctl", 0, "C6",
                "the property " + p + " is not written as " + p + "=\"$" + p + "\"");
      }
    }
    for (const std::string &ph : Placeholders(ctl))
      if (std::find(props.names.begin(), props.names.end(), ph) == props.names.end())
        Fault(base + ".ctl", 0, "C6", "\"$" + ph + "\" has no property in " + name + ".props");
    // C7–C9: inserted twice through the toolbox's own insertion (two names, every value of
    // every property and ""), as a view holds it afterwards.
    resources::ControlFolderFiles files;
    files.Script = script;
    files.CSS = css;
    auto insert = [&](const std::string &sample, const std::string &prop,
                      const std::string &value) {
      std::vector<std::pair<std::string, std::string>> chosen;
      for (const std::string &p : props.names)
        chosen.push_back(
            {p, p == prop ? value
                          : (props.options[p].empty() ? std::string() : props.options[p].front())});
      return resources::InsertControl(ctl, files, sample, chosen);
    };
    std::vector<std::pair<std::string, std::string>> variants = {{"", ""}};
    for (const std::string &p : props.names) {
      for (const std::string &v : props.options[p])
        variants.push_back({p, v});
      variants.push_back({p, ""});
    }
    std::vector<std::string> ids, classes;
    size_t before = faults_.size();
    for (const auto &[p, v] : variants) {
      std::vector<std::string> *keepIds = p.empty() ? &ids : nullptr;
      std::vector<std::string> *keepClasses = p.empty() ? &classes : nullptr;
      // The second insertion goes in at the caret the first one left, right after it.
      CheckMarkup(base + ".ctl", "C7",
                  insert(kSampleA, p, v).Definition + insert(kSampleB, p, v).Definition, keepIds,
                  keepClasses);
      if (faults_.size() > before)
        break; // one variant's faults say enough
    }
    const resources::InsertedControl one = insert(kSampleA, "", ""), two = insert(kSampleB, "", "");
    // C8
    const std::string scripts =
        resources::AppendScript(resources::AppendScript(std::nullopt, one.Script), two.Script);
    QueueScript(base + ".script", "C8", scripts);
    for (const std::string &n : TopLevelNames(one.Script))
      Fault(base + ".script", 0, "C8",
            "declares \"" + n + "\" at the top level; all views' scripts share one file");
    if (script.find("</script") != std::string::npos || script.find("<!--") != std::string::npos)
      Fault(base + ".script", 0, "C8", "holds \"</script\" or \"<!--\"");
    // C9: a CSS whose section marker is the same for every instance goes in once, so its rules
    // must not depend on the instance's name.
    const std::string styles =
        resources::MergeCSS(resources::MergeCSS(std::nullopt, one.CSS), two.CSS);
    if (!two.CSS.empty() && two.CSS != one.CSS && styles.find(two.CSS) == std::string::npos)
      Fault(base + ".css", 1, "C9",
            "styles the instance by its name under a marker every instance shares, so a second "
            "insertion of the control goes unstyled");
    CheckCss(base + ".css", "C9", styles, ids, classes);
    // C10
    std::vector<std::string> libs = ListLines(Read(dir + "/required.libs"));
    if (Has(dir + "/required.libs") && libs.empty())
      Fault(dir + "/required.libs", 0, "C10", "is empty; leave it out instead");
    CheckLibsCover(Has(dir + "/required.libs") ? dir + "/required.libs" : base + ".ctl", "C10",
                   ctl + "\n" + script + "\n" + css, libs);
    CollectOnsUses(ctl + "\n" + script);
    // C11
    std::string all = ctl + "\n" + script + "\n" + css;
    if (IsFolder(dir + "/assets")) {
      for (const std::string &a : Entries(dir + "/assets")) {
        if (IsFolder(dir + "/assets/" + a))
          Fault(dir + "/assets/" + a, 0, "C11", "assets/ holds files only");
        if (a == "app-scripts.js" || a == "app-styles.css")
          Fault(dir + "/assets/" + a, 0, "C11", "would overwrite the generated app's own file");
        if (all.find("assets/" + a) == std::string::npos)
          Fault(dir + "/assets/" + a, 0, "C11", "is never referenced by the control");
      }
    }
    static const std::regex ref("assets/([A-Za-z0-9_.-]+)");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), ref); it != std::sregex_iterator();
         ++it)
      if (!Has(dir + "/assets/" + std::string((*it)[1])))
        Fault(base + ".ctl", 0, "C11",
              "refers to assets/" + std::string((*it)[1]) + ", which the control does not bring");
  }
}

// V1–V4.
void SeedCheck::CheckViewTypes() {
  std::vector<std::string> found = Entries("viewtypes");
  if (found != kViewTypes)
    Fault("viewtypes", 0, "V1",
          "holds " + platform::Join(found, ", ") + " instead of Dialog, Page, Tabs, Template");
  for (const std::string &type : found) {
    std::string dir = "viewtypes/" + type;
    if (!IsFolder(dir)) {
      Fault(dir, 0, "V1", "a plain file among the view types");
      continue;
    }
    if (Entries(dir) != kViewTypeFiles)
      Fault(dir, 0, "V2",
            "holds " + platform::Join(Entries(dir), ", ") + " instead of its five files");
    std::string png = Read(dir + "/icon.png");
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        png.compare(16, 8, std::string("\0\0\0\x14\0\0\0\x14", 8)) != 0)
      Fault(dir + "/icon.png", 0, "V2", "is not a 20 x 20 PNG picture");
    std::string tpl = Read(dir + "/view.template");
    size_t content = tpl.find("{{content}}");
    if (content == std::string::npos || tpl.find("{{content}}", content + 1) != std::string::npos)
      Fault(dir + "/view.template", 0, "V3", "holds \"{{content}}\" other than once");
    for (const std::string &ph : Placeholders(tpl))
      Fault(dir + "/view.template", 0, "V3",
            "holds the placeholder $" + ph + "; only $name is filled in");
    std::string ctl = Read(dir + "/view.ctl");
    std::string filled =
        platform::ReplaceAll(WithName(tpl, kSampleA), "{{content}}", WithName(ctl, kSampleA));
    // The start script is the one inline script of the seed: checked apart from the markup.
    std::string markup = filled;
    size_t open = markup.find("<script>");
    if (open != std::string::npos) {
      size_t close = markup.find("</script>", open);
      if (close == std::string::npos) {
        Fault(dir + "/view.template", 0, "V3", "a <script> that is never closed");
      } else {
        QueueScript(dir + "/view.template", "V3", markup.substr(open + 8, close - open - 8));
        markup.erase(open, close + 9 - open);
      }
    }
    std::vector<std::string> ids, classes;
    CheckMarkup(dir + "/view.template", "V3", markup, &ids, &classes);
    // V4: the starting files as C7 to C9.
    std::vector<std::string> startIds, startClasses;
    CheckMarkup(dir + "/view.ctl", "V4", WithName(ctl, kSampleA) + "\n" + WithName(ctl, kSampleB),
                &startIds, &startClasses);
    MarkupResult root = ReadMarkup(ctl);
    if (type != "Dialog" &&
        (root.elements.empty() || root.elements.front().attributes["id"].rfind("pg_", 0) != 0))
      Fault(dir + "/view.ctl", 1, "V4", "the root id of a page-like type begins with \"pg_\"");
    std::string script = Read(dir + "/view.script");
    QueueScript(dir + "/view.script", "C8",
                WithName(script, kSampleA) + "\n" + WithName(script, kSampleB));
    for (const std::string &n : TopLevelNames(script))
      Fault(dir + "/view.script", 0, "C8",
            "declares \"" + n + "\" at the top level; all views' scripts share one file");
    CheckCss(dir + "/view.css", "V4", WithName(Read(dir + "/view.css"), kSampleA), startIds,
             startClasses);
    CollectOnsUses(ctl + "\n" + script + "\n" + tpl);
  }
}

// T1–T5, T7 (T6 is the reproduction by make-seed).
void SeedCheck::CheckTemplates() {
  std::map<std::string, std::string> baseNames; // view base name -> template
  for (const std::string &category : Entries("templates")) {
    std::string cdir = "templates/" + category;
    if (!IsFolder(cdir)) {
      Fault(cdir, 0, "T1", "a plain file at the templates level");
      continue;
    }
    for (const std::string &name : Entries(cdir)) {
      std::string dir = cdir + "/" + name;
      if (!IsFolder(dir)) {
        Fault(dir, 0, "T1", "a plain file at the category level");
        continue;
      }
      std::vector<std::string> entries = Entries(dir);
      if (entries != std::vector<std::string>{"index.html", "required.libs",
                                              "template.morrin_template", "tmp"})
        Fault(dir, 0, "T1",
              "holds " + platform::Join(entries, ", ") +
                  " instead of index.html, required.libs, template.morrin_template, tmp");
      std::string listFile = dir + "/template.morrin_template";
      std::vector<std::string> list = ListLines(Read(listFile));
      std::set<std::string> listed;
      std::string markup, scripts, styles, firstPage;
      std::vector<std::string> ids, classes;
      static const std::regex baseName("^[a-z][a-z0-9]*$");
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string &file = list[i];
        int line = static_cast<int>(i + 1);
        if (file.find('/') != std::string::npos || file.find("..") != std::string::npos ||
            platform::Trim(file) != file) {
          Fault(listFile, line, "T2", "\"" + file + "\" is not a plain file name of tmp/");
          continue;
        }
        listed.insert(file);
        size_t dot = file.rfind('.');
        std::string base = dot == std::string::npos ? file : file.substr(0, dot);
        std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
        if (ext != "page" && ext != "html" && ext != "template" && ext != "dialog" && ext != "js" &&
            ext != "css")
          Fault(listFile, line, "T2", "\"" + file + "\" has an extension the import does not know");
        if (!std::regex_match(base, baseName))
          Fault(listFile, line, "T2",
                "the view name \"" + base + "\" is not lower-case letters and digits");
        if (!Has(dir + "/tmp/" + file)) {
          Fault(listFile, line, "T2", "\"" + file + "\" is not in tmp/");
          continue;
        }
        std::string text = Read(dir + "/tmp/" + file);
        if (text.find("$name") != std::string::npos)
          Fault(dir + "/tmp/" + file, LineOf(text, text.find("$name")), "T5",
                "holds \"$name\", which the import does not replace");
        if (ext == "js") {
          scripts += text + "\n";
          for (const std::string &n : TopLevelNames(text)) {
            std::string fn = n.substr(n.find(' ') + 1);
            if (n.rfind("function ", 0) != 0 || fn.rfind(base + "_", 0) != 0)
              Fault(dir + "/tmp/" + file, 0, "T5",
                    "declares \"" + n + "\" at the top level; only functions named " + base +
                        "_... may be");
          }
        } else if (ext == "css") {
          styles += text + "\n";
        } else {
          auto [it, fresh] = baseNames.emplace(base, dir);
          if (!fresh && it->second != dir)
            Fault(dir + "/tmp/" + file, 0, "T2",
                  "the view name \"" + base + "\" is also used by " + it->second);
          markup += text + "\n";
          if (ext == "page" && firstPage.empty())
            firstPage = text;
        }
      }
      for (const std::string &file : Entries(dir + "/tmp")) {
        if (file == "assets")
          continue;
        if (!listed.count(file))
          Fault(dir + "/tmp/" + file, 0, "T2", "is not listed in template.morrin_template");
        size_t dot = file.rfind('.');
        std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
        if (ext == "js" || ext == "css") {
          std::string base = file.substr(0, dot);
          bool hasView = false;
          for (const char *v : {".page", ".html", ".template", ".dialog"})
            hasView = hasView || listed.count(base + v);
          if (!hasView)
            Fault(dir + "/tmp/" + file, 0, "T2", "has no view of the same name");
        }
      }
      CheckMarkup(dir + "/tmp", "T5", markup, &ids, &classes);
      for (const std::string &id : ids) {
        bool ok = false;
        for (const auto &[base, where] : baseNames)
          if (where == dir && (id.rfind("pg_" + base, 0) == 0 || id.rfind("dlg_" + base, 0) == 0 ||
                               id.rfind(base + "_", 0) == 0 || id.rfind(base + "-", 0) == 0))
            ok = true;
        if (!ok)
          Fault(dir + "/tmp", 0, "T5",
                "the id \"" + id + "\" does not begin with pg_VIEW, dlg_VIEW or VIEW_");
      }
      std::vector<std::string> viewRoots;
      for (const auto &[base, where] : baseNames)
        if (where == dir) {
          viewRoots.push_back("pg_" + base);
          viewRoots.push_back("dlg_" + base);
        }
      std::vector<std::string> rootIds;
      for (const std::string &id : ids)
        for (const std::string &r : viewRoots)
          if (id.rfind(r, 0) == 0)
            rootIds.push_back(id);
      CheckCss(dir + "/tmp", "T5", styles, rootIds, {});
      QueueScript(dir + "/tmp", "T5", scripts);
      // T3
      std::vector<std::string> libs = ListLines(Read(dir + "/required.libs"));
      for (size_t i = 0; i < libs.size(); ++i)
        if (HasBlankEnds(libs[i]))
          Fault(dir + "/required.libs", static_cast<int>(i + 1), "T3",
                "\"" + libs[i] +
                    "\" has blanks at its ends; the import compares lines as they stand");
      CheckLibsCover(dir + "/required.libs", "T3", markup + "\n" + scripts, libs);
      CollectOnsUses(markup + "\n" + scripts);
      // T4
      std::string all = markup + scripts + styles;
      for (const std::string &a : Entries(dir + "/tmp/assets")) {
        if (IsFolder(dir + "/tmp/assets/" + a))
          Fault(dir + "/tmp/assets/" + a, 0, "T4", "assets/ holds files only");
        if (all.find("assets/" + a) == std::string::npos)
          Fault(dir + "/tmp/assets/" + a, 0, "T4", "is never referenced by the views");
      }
      static const std::regex ref("assets/([A-Za-z0-9_.-]+)");
      for (auto it = std::sregex_iterator(all.begin(), all.end(), ref);
           it != std::sregex_iterator(); ++it)
        if (!Has(dir + "/tmp/assets/" + std::string((*it)[1])))
          Fault(dir + "/tmp", 0, "T4",
                "refers to assets/" + std::string((*it)[1]) +
                    ", which the template does not bring");
      // T7
      if (firstPage.find("<ons-page") == std::string::npos)
        Fault(
            listFile, 0, "T7",
            "the first Page view in the list holds no <ons-page>, so the app has no start screen");
    }
  }
}

// K1–K3.
void SeedCheck::CheckClips() {
  std::set<std::string> names;
  for (const std::string &category : Entries("clips")) {
    std::string cdir = "clips/" + category;
    if (!IsFolder(cdir)) {
      Fault(cdir, 0, "K1", "clips/ holds folders only");
      continue;
    }
    for (const std::string &file : Entries(cdir)) {
      std::string rel = cdir + "/" + file;
      if (IsFolder(rel) || !EndsWith(file, ".txt")) {
        Fault(rel, 0, "K1", "a category holds only \".txt\" files");
        continue;
      }
      if (!names.insert(Lower(file)).second)
        Fault(rel, 0, "K1", "a second clip of this name; one table holds every clip");
      std::string text = Read(rel);
      std::string trimmed = platform::Trim(text);
      bool isMarkup = !trimmed.empty() && trimmed[0] == '<';
      bool isCss = !isMarkup && (category == "CSS" || trimmed.find('{') < trimmed.find('(') ||
                                 trimmed.rfind("/*", 0) == 0 || trimmed.rfind("@media", 0) == 0);
      if (isMarkup) {
        CheckMarkup(rel, "K2", text);
      } else if (isCss && category == "CSS") {
        CssResult css = ReadCss(text);
        for (const std::string &e : css.errors) {
          auto [line, what] = SplitLine(e);
          Fault(rel, line, "K2", what);
        }
      } else {
        // A clip that returns is checked wrapped in a function.
        QueueScript(rel, "K2", "(function () {\n" + text + "\n});");
      }
      // K3: what the clip needs is named on its first line.
      std::string firstLine = SplitLf(text).front();
      struct Need {
        bool used;
        const char *name;
      };
      const Need needs[] = {
          {text.find("ons.") != std::string::npos ||
               text.find("appNavigator") != std::string::npos ||
               text.find(".page__background") != std::string::npos,
           "onsenui"},
          {text.find("$(") != std::string::npos || text.find("$.") != std::string::npos, "jquery"}};
      for (const Need &n : needs)
        if (n.used && firstLine.find(n.name) == std::string::npos && !isMarkup)
          Fault(rel, 1, "K3",
                std::string("uses ") + n.name + " without naming it on its first line");
      static const std::regex plugin("cordova-plugin-[a-z0-9-]+");
      for (auto it = std::sregex_iterator(text.begin(), text.end(), plugin);
           it != std::sregex_iterator(); ++it) {
        std::string p = (*it)[0];
        if (firstLine.find(p) == std::string::npos)
          Fault(rel, 1, "K3", "names " + p + " below its first line");
        if (!KnownPlugins.empty() && !KnownPlugins.count(p))
          Fault(rel, 1, "K3", p + " is not a row of the built-in plug-in list");
      }
    }
  }
}

// S1.
void SeedCheck::CheckProperties() {
  static const std::regex name("^-?[a-z][a-z-]*$");
  std::vector<std::string> lines = ListLines(Read("css/properties.txt"));
  std::set<std::string> names;
  std::string previous;
  for (size_t i = 0; i < lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    std::vector<std::string> f = Fields(lines[i]);
    if (f.size() != 3) {
      Fault("css/properties.txt", line, "S1",
            "has " + std::to_string(f.size()) + " fields instead of \"name|explanation|address\"");
      continue;
    }
    if (!std::regex_match(f[0], name))
      Fault("css/properties.txt", line, "S1", "\"" + f[0] + "\" is not a property name");
    if (!previous.empty() && f[0] <= previous)
      Fault("css/properties.txt", line, "S1", "\"" + f[0] + "\" is out of order or repeated");
    previous = f[0];
    if (platform::Trim(f[1]).empty())
      Fault("css/properties.txt", line, "S1", "has no explanation");
    if (f[2].rfind("https://", 0) != 0)
      Fault("css/properties.txt", line, "S1", "the address is not https");
    names.insert(f[0]);
  }
  if (BuiltInWords.empty())
    return;
  // The word list's CSS run, from its first property to its last; the JavaScript words around it
  // are no CSS.
  std::vector<std::string> words;
  for (const std::string &w : platform::Split(BuiltInWords, ","))
    words.push_back(platform::Trim(w));
  auto from = std::find(words.begin(), words.end(), "align-content");
  auto to = std::find(words.begin(), words.end(), "z-index");
  if (from == words.end() || to == words.end() || to < from) {
    Fault("css/properties.txt", 0, "S1",
          "the editor's word list has no CSS run from align-content to z-index");
    return;
  }
  for (auto it = from; it != to + 1; ++it) {
    std::string word = *it;
    // At-rules are typed, not inserted as "name: "; no browser has the nav-* properties; the
    // list's "empty-cell" is the property empty-cells.
    if (word.empty() || word[0] == '@' || word.rfind("nav-", 0) == 0)
      continue;
    if (word == "empty-cell")
      word = "empty-cells";
    if (!names.count(word))
      Fault("css/properties.txt", 0, "S1",
            "\"" + word + "\" of the editor's built-in word list is missing");
  }
}

// E1, E2.
void SeedCheck::CheckEvents() {
  static const std::regex webName("^on[A-Za-z]+$");
  std::set<std::string> seen;
  std::vector<std::string> web = ListLines(Read("event_handlers.txt"));
  for (size_t i = 0; i < web.size(); ++i) {
    int line = static_cast<int>(i + 1);
    std::vector<std::string> f = Fields(web[i]);
    if (f.size() != 3) {
      Fault("event_handlers.txt", line, "E1",
            "has " + std::to_string(f.size()) + " fields instead of 3");
      continue;
    }
    if (!std::regex_match(f[0], webName))
      Fault("event_handlers.txt", line, "E1", "\"" + f[0] + "\" is not an element event property");
    if (!seen.insert(f[0]).second)
      Fault("event_handlers.txt", line, "E1", "\"" + f[0] + "\" twice");
    for (const std::string &field : f)
      if (field.empty() || HasBlankEnds(field))
        Fault("event_handlers.txt", line, "E1",
              "a field is empty or has blanks at its ends (fields are not trimmed)");
  }
  seen.clear();
  std::vector<std::string> cordova = ListLines(Read("cordova_event_handlers.txt"));
  std::string block = "document.addEventListener(\"deviceready\", onDeviceReady, false);\nfunction "
                      "onDeviceReady() {\n";
  std::string handlers;
  std::set<std::string> declared;
  for (size_t i = 0; i < cordova.size(); ++i) {
    int line = static_cast<int>(i + 1);
    std::vector<std::string> f = Fields(cordova[i]);
    if (f.size() != 5) {
      Fault("cordova_event_handlers.txt", line, "E2",
            "has " + std::to_string(f.size()) + " fields instead of 5");
      continue;
    }
    if (!seen.insert(f[0]).second)
      Fault("cordova_event_handlers.txt", line, "E2", "\"" + f[0] + "\" twice");
    if (f[0] == "deviceready")
      Fault("cordova_event_handlers.txt", line, "E2",
            "deviceready is registered by the dialog itself");
    if (f[3].empty() || f[3][0] != '\t')
      Fault("cordova_event_handlers.txt", line, "E2", "the registration does not begin with a TAB");
    static const std::regex registers(
        "addEventListener\\(\"[a-z]+\",\\s*([A-Za-z_$][A-Za-z0-9_$]*)");
    static const std::regex declares("^function\\s+([A-Za-z_$][A-Za-z0-9_$]*)\\s*\\(");
    std::smatch r, d;
    std::string reg = f[3], decl = f[4];
    bool hasReg = std::regex_search(reg, r, registers);
    bool hasDecl = std::regex_search(decl, d, declares);
    if (!hasReg || !hasDecl || r[1] != d[1])
      Fault("cordova_event_handlers.txt", line, "E2",
            "the handler declared (" + (hasDecl ? std::string(d[1]) : "none") +
                ") is not the one registered (" + (hasReg ? std::string(r[1]) : "none") + ")");
    else if (!declared.insert(d[1]).second)
      Fault("cordova_event_handlers.txt", line, "E2",
            "declares " + std::string(d[1]) + " a second time");
    block += f[3] + "\n";
    handlers += f[4] + "\n";
  }
  if (!cordova.empty())
    QueueScript("cordova_event_handlers.txt", "E2", block + "}\n" + handlers);
}

// P1.
void SeedCheck::CheckColours() {
  static const std::regex colour("^#[0-9A-F]{6}$");
  std::string text = Read("colors.txt");
  if (text.empty() || text.back() != '\n')
    Fault("colors.txt", LineOf(text, text.size()), "P1", "does not end with a line end");
  std::vector<std::string> lines = SplitLf(text);
  if (!lines.empty() && lines.back().empty())
    lines.pop_back();
  std::set<std::string> seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!std::regex_match(lines[i], colour))
      Fault("colors.txt", static_cast<int>(i + 1), "P1",
            "\"" + lines[i] + "\" is not #RRGGBB in upper case");
    if (!seen.insert(lines[i]).second)
      Fault("colors.txt", static_cast<int>(i + 1), "P1", "\"" + lines[i] + "\" twice");
  }
}

namespace {

// The texts of one localisation file by a key that names each text once: the call and the control
// of a controls line (with its count, as a list control's rows share one reference), the key of a
// strings line, the item of a menu line; and the line each stands on.
struct LocText {
  std::string text;
  int line = 0;
};
std::map<std::string, LocText> LocTexts(const std::string &file, const std::string &content) {
  static const std::regex call("^(Localize|Tooltip)\\(\"([^\"]*)\", \"(.*)\"\\)$");
  std::map<std::string, LocText> texts;
  std::vector<std::string> rows = ListLines(content);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string &row = rows[i];
    int line = static_cast<int>(i + 1);
    std::smatch m;
    std::string key, text;
    if (EndsWith(file, ".controls.loc") && std::regex_match(row, m, call)) {
      key = m[1].str() + " " + m[2].str();
      text = m[3].str();
    } else if (EndsWith(file, ".menu.loc") && row.find("=>") != std::string::npos) {
      key = row.substr(0, row.find("=>"));
      text = row.substr(row.find("=>") + 2);
    } else if (EndsWith(file, ".strings.loc") && row.find("=\"") != std::string::npos) {
      key = row.substr(0, row.find("=\""));
      text = row.substr(row.find("=\"") + 2);
      if (!text.empty() && text.back() == '"')
        text.pop_back();
    } else {
      continue;
    }
    std::string unique = key;
    for (int n = 2; texts.count(unique); ++n)
      unique = key + " #" + std::to_string(n);
    texts[unique] = {text, line};
  }
  return texts;
}

// Whether a text holds a word a translator would change: anything left once the names of
// products and makers, abbreviations, file names, options and numbers are taken out.
bool HasWords(const std::string &text) {
  static const std::set<std::string> names = {
      "Zentavo",    "Studio",  "Cordova",  "Onsen",       "Android",   "iOS",      "Electron",
      "JavaScript", "jQuery",  "KeyStore", "FontAwesome", "Google",    "Play",     "Stripe",
      "Stellar",    "Horizon", "Ethereum", "Chrome",      "PayPal",    "Mozilla",  "Pi",
      "Network",    "Xcode",   "XCode",    "DokuWiki",    "MacUpdate", "MarkDown", "ZOVeruvus",
      "Microsoft",  "Apple",   "npm",      "keytool",     "jarsigner", "Node",     "Fonts",
      "WinHelper",  "http",    "https",    "localhost",   "Service",   "Worker"};
  static const std::regex word("[A-Za-z][A-Za-z0-9._-]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it) {
    std::string w = it->str();
    while (!w.empty() && (w.back() == '.' || w.back() == '-'))
      w.pop_back();
    // An abbreviation stays one in the plural ("APIs").
    std::string stem = w.size() > 2 && w.back() == 's' ? w.substr(0, w.size() - 1) : w;
    bool technical = w.find_first_of("0123456789._") != std::string::npos ||
                     std::all_of(stem.begin(), stem.end(), [](char c) { return !std::islower(c); });
    if (w.size() > 1 && !technical && !names.count(w))
      return true;
  }
  return false;
}

} // namespace

const std::set<std::string> &SeedCheck::DataTexts() {
  // Rows the program reads back as values (manifest fields, build options, export formats, note
  // types, effect and language codes): a translation would change what they do.
  static const std::set<std::string> texts = {
      "main.controls.loc Localize Orientation",
      "main.controls.loc Localize Display",
      "main.controls.loc Localize pmBuildRelease",
      "vt-changelog-export.controls.loc Localize pmType",
      "vt-editnote.controls.loc Localize pType",
      "fonts.controls.loc Localize chkEffects",
      "localizer.controls.loc Localize pmTranslationTarget"};
  return texts;
}

const std::map<std::string, std::set<std::string>> &SeedCheck::SameWords() {
  // Words a language writes as English does.
  static const std::map<std::string, std::set<std::string>> same = {
      {"de-de", {"Version ", "Name:", "Alias:", "Simulator", "Format:"}},
      {"fr-fr", {"Version ", "Description", "code", "Type", "Application", "Note", "Versions"}},
      {"es-es", {"Alias:"}},
      {"it-it", {"&File", "Password:", "Alias:"}},
      {"pt-br", {"Alias:"}},
      {"nl-nl", {"Alias:", "Type", "Type:", "Simulator", "Label 1"}},
      {"pl-pl", {"Alias:", "Format:"}}};
  return same;
}

// Z1, Z3, Z4, Z5 (Z2 needs the windows: see the test).
void SeedCheck::CheckLocalization() {
  std::vector<std::string> lines = ListLines(Read("localization/languages.txt"));
  if (lines.size() != 12)
    Fault("localization/languages.txt", 0, "Z1",
          "has " + std::to_string(lines.size()) + " languages instead of 12");
  std::set<std::string> codes;
  for (size_t i = 0; i < lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    std::vector<std::string> f = Fields(lines[i]);
    if (f.size() != 2 || f[0].empty() || f[1].empty()) {
      Fault("localization/languages.txt", line, "Z1", "a line is \"Name|code\"");
      continue;
    }
    if (!codes.insert(f[1]).second)
      Fault("localization/languages.txt", line, "Z1", "the code " + f[1] + " twice");
    if (i == 0 && f[1] != "en-us")
      Fault("localization/languages.txt", line, "Z1", "the first language is not en-us");
    if (!IsFolder("localization/" + f[1]))
      Fault("localization/languages.txt", line, "Z1",
            "the language " + f[1] + " has no folder localization/" + f[1]);
  }
  std::vector<std::string> english;
  for (const std::string &f : Entries("localization/en-us"))
    if (EndsWith(f, ".loc"))
      english.push_back(f);
  for (const std::string &code : codes) {
    std::string dir = "localization/" + code;
    std::vector<std::string> files;
    for (const std::string &f : Entries(dir))
      if (EndsWith(f, ".loc"))
        files.push_back(f);
    if (files != english)
      Fault(dir, 0, "Z3", "does not hold the same files as en-us");
    for (const std::string &f : files) {
      std::string rel = dir + "/" + f;
      std::vector<std::string> rows = ListLines(Read(rel));
      for (size_t i = 0; i < rows.size(); ++i) {
        const std::string &row = rows[i];
        if (row.empty())
          continue;
        int line = static_cast<int>(i + 1);
        if (EndsWith(f, ".controls.loc")) {
          static const std::regex call("^(Localize|Tooltip)\\(\"([^\"]*)\", \"(.*)\"\\)$");
          if (!std::regex_match(row, call))
            Fault(rel, line, "Z4",
                  "a line is Localize(\"...\", \"...\") or Tooltip(\"...\", \"...\")");
        } else if (EndsWith(f, ".menu.loc")) {
          if (row.find("=>") == std::string::npos)
            Fault(rel, line, "Z4", "a menu line holds \"=>\"");
        }
      }
      if (code == "en-us" || !Has("localization/en-us/" + f))
        continue;
      // A copy of the English text is a text nobody translated.
      std::map<std::string, LocText> english = LocTexts(f, Read("localization/en-us/" + f));
      auto same = SameWords().find(code);
      for (const auto &[key, t] : LocTexts(f, Read(rel))) {
        auto e = english.find(key);
        std::string data = f + " " + key.substr(0, key.find(" #"));
        if (e == english.end() || e->second.text != t.text || !HasWords(t.text) ||
            DataTexts().count(data) || (same != SameWords().end() && same->second.count(t.text)))
          continue;
        Fault(rel, t.line, "Z5", "\"" + t.text + "\" is the English text, not translated");
      }
    }
  }
}

// H1 is the build's copy (see the test); H3, H4 here; H2 through ResaveHelp.
void SeedCheck::CheckHelp() {
  if (HelpFile.IsEmpty())
    return;
  const std::string file = "resources/help/Help.ini";
  std::string text;
  try {
    text = platform::ReadFileBytes(HelpFile);
  } catch (const platform::IOException &) {
    Fault(file, 0, "H1", "cannot be read");
    return;
  }
  if (ResaveHelp && ResaveHelp(text) != text)
    Fault(file, 0, "H2",
          "is not in the form the settings class saves it in; a save by the help editor would "
          "rewrite it");
  std::map<std::string, std::map<std::string, std::string>> sections;
  std::string current;
  std::vector<std::string> lines = SplitLf(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string &row = lines[i];
    int line = static_cast<int>(i + 1);
    if (row.empty())
      continue;
    if (row.front() == '[' && row.back() == ']') {
      current = row.substr(1, row.size() - 2);
      if (current.find_first_of(" \t()=/\"'<>") != std::string::npos || current.empty())
        Fault(file, line, "H3", "the section [" + current + "] is not a word the hover finds");
      sections[current];
      continue;
    }
    size_t eq = row.find('=');
    if (eq == std::string::npos || current.empty()) {
      Fault(file, line, "H3", "a line that is neither a section nor key=value");
      continue;
    }
    sections[current][row.substr(0, eq)] = row.substr(eq + 1);
  }
  for (const auto &[name, keys] : sections)
    for (const char *key : {"description", "usage"}) {
      auto it = keys.find(key);
      if (it == keys.end() || platform::Trim(it->second).empty())
        Fault(file, 0, "H3", "[" + name + "] has no " + key);
    }
  for (const std::string &word : onsUses_)
    if (!sections.count(platform::Uppercase(word)))
      Fault(file, 0, "H4", word + " is used in shipped content but has no section");
}

// W5, first half: the manifest lists every file with its hash (the second half, make-seed's
// reproduction, runs the script and so sits in the test).
void SeedCheck::CheckManifest() {
  std::string text = Read("framework.manifest");
  std::map<std::string, std::string> listed;
  std::string previous;
  std::vector<std::string> lines = ListLines(text);
  if (!lines.empty() && lines.back().empty())
    lines.pop_back();
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string &row = lines[i];
    int line = static_cast<int>(i + 1);
    if (row.size() < 67 || row.compare(64, 2, "  ") != 0) {
      Fault("framework.manifest", line, "W5", "a line is the SHA-256, two blanks and the path");
      continue;
    }
    std::string path = row.substr(66);
    if (!previous.empty() && path <= previous)
      Fault("framework.manifest", line, "W5", "\"" + path + "\" is out of order");
    previous = path;
    listed[path] = row.substr(0, 64);
  }
  std::function<void(const std::string &)> walk = [&](const std::string &rel) {
    for (const std::string &name : Entries(rel)) {
      std::string path = rel.empty() ? name : rel + "/" + name;
      if (path == "framework.manifest" || path == "framework.version")
        continue;
      if (IsFolder(path)) {
        walk(path);
        continue;
      }
      auto it = listed.find(path);
      if (it == listed.end()) {
        Fault(path, 0, "W5", "is not in framework.manifest");
        continue;
      }
      if (platform::SHA256::OfFile(ItemAt(seed_, path)) != it->second)
        Fault(path, 0, "W5", "differs from its hash in framework.manifest");
      listed.erase(it);
    }
  };
  walk("");
  for (const auto &[path, hash] : listed)
    Fault("framework.manifest", 0, "W5", "lists " + path + ", which is not in the seed");
  std::optional<std::string> stamp = platform::Trim(Read("framework.version"));
  if (stamp->empty() || stamp->find_first_not_of("0123456789") != std::string::npos)
    Fault("framework.version", 1, "W5", "is not a whole number");
}

// X1: the app each template gives, as the studio builds it, runs its scripts and has a manifest
// that reads as JSON.
void SeedCheck::CheckBuiltTemplates() {
  if (!BuildTemplate || !IsFolder("templates"))
    return;
  for (const std::string &category : Entries("templates")) {
    if (!IsFolder("templates/" + category))
      continue;
    for (const std::string &name : Entries("templates/" + category)) {
      const std::string dir = "templates/" + category + "/" + name;
      if (!IsFolder(dir))
        continue;
      BuiltApp app;
      try {
        app = BuildTemplate(seed_.Child("templates").Child(category).Child(name));
      } catch (const std::exception &e) {
        Fault(dir, 0, "X1", std::string("the app could not be built: ") + e.what());
        continue;
      }
      if (nlohmann::json::parse(app.manifest, nullptr, false).is_discarded())
        Fault(dir, 0, "X1", "the built app's manifest is no JSON");
      for (const std::string &script : InlineScripts(app.page))
        QueueScript(dir, "X1", script);
    }
  }
}

std::vector<std::string> InlineScripts(const std::string &page) {
  std::vector<std::string> scripts;
  const std::string lower = platform::Lowercase(page);
  size_t at = 0;
  while ((at = lower.find("<script", at)) != std::string::npos) {
    const size_t open = lower.find('>', at);
    if (open == std::string::npos)
      break;
    // The element ends at the first closing tag, wherever it stands in the code.
    const size_t close = lower.find("</script", open);
    if (close == std::string::npos)
      break;
    if (lower.substr(at, open - at).find(" src") == std::string::npos)
      scripts.push_back(page.substr(open + 1, close - open - 1));
    at = close;
  }
  return scripts;
}

} // namespace seed
