#pragma once
// Checks a data folder seed (resources/zentavo-framework) against the formats its readers expect:
// the toolbox, the libraries list, the view types, the template import, the clip manager, the CSS
// pad, the filters, the event stubs dialog, the colour tool, the localisation engine and the
// keyword help. Every fault names the file, the line where there is one, and the rule's id, so a
// broken seed says what to mend.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

namespace seed {

struct SeedFault {
  std::string file; // relative to the seed
  int line = 0;     // 0: the file as a whole
  std::string rule; // "W3", "C6", ...
  std::string message;
  std::string Text() const;
};

class SeedCheck {
public:
  explicit SeedCheck(platform::FolderItem seed);

  // Checks several scripts at once; answers, per script, "" or the parser's complaint. The
  // default runs node, one process for all, and answers "node is not installed" without it.
  std::function<std::vector<std::string>(const std::vector<std::string> &scripts)> CheckScripts;
  // The keyword help file (resources/help/Help.ini); empty skips the H rules.
  platform::FolderItem HelpFile;
  // Loads and saves the help file with the settings class and answers the saved text; unset
  // skips H2 (the class lives above this library).
  std::function<std::string(const std::string &text)> ResaveHelp;
  // package name -> version pinned in third_party/npm/pins.json; empty skips that part of L2.
  std::map<std::string, std::string> PinnedPackages;
  // Rows of the built-in plug-in list that clips may name; empty skips that part of K3.
  std::set<std::string> KnownPlugins;
  // The code editor's built-in autocomplete words, comma-separated, as the start-up fills the
  // editor's word tree with them; the CSS pad must offer their CSS properties. Empty skips that
  // part of S1 (the list lives above this library).
  std::string BuiltInWords;
  // The app a template gives: its files through the views' import, then the generator's page
  // and manifest (src/seed/apps, above this library); unset skips X1.
  struct BuiltApp {
    std::string page, manifest;
  };
  std::function<BuiltApp(const platform::FolderItem &templateFolder)> BuildTemplate;

  // Runs every rule; the faults in the order found.
  std::vector<SeedFault> Run();

  // "<file> <call> <control>" of the localisation texts that stay English in every language.
  static const std::set<std::string> &DataTexts();
  // Per language, the texts it writes as English does, which Z5 lets pass.
  static const std::map<std::string, std::set<std::string>> &SameWords();

  // The sample names a control is inserted with, twice.
  static constexpr const char *kSampleA = "sampleOne";
  static constexpr const char *kSampleB = "sample2";

private:
  void Fault(const std::string &file, int line, const std::string &rule,
             const std::string &message);
  std::string Read(const std::string &rel);
  bool Has(const std::string &rel) const;
  std::vector<std::string> Entries(const std::string &rel) const; // names in a folder, sorted
  bool IsFolder(const std::string &rel) const;

  void CheckTree();
  void CheckLists();
  void CheckLibraries();
  void CheckControls();
  void CheckViewTypes();
  void CheckTemplates();
  void CheckClips();
  void CheckProperties();
  void CheckFilters();
  void CheckEvents();
  void CheckColours();
  void CheckLocalization();
  void CheckHelp();
  void CheckManifest();
  void CheckBuiltTemplates();
  void RunScripts();

  // Markup rules (C7 / T5 / K2) on one text; the file names the faults.
  void CheckMarkup(const std::string &file, const std::string &rule, const std::string &markup,
                   std::vector<std::string> *ids = nullptr,
                   std::vector<std::string> *classes = nullptr);
  void CheckCss(const std::string &file, const std::string &rule, const std::string &css,
                const std::vector<std::string> &ids, const std::vector<std::string> &classes);
  void CheckLibsCover(const std::string &file, const std::string &rule, const std::string &uses,
                      const std::vector<std::string> &libs);
  // Queues a script for the one node run; its faults name file and rule.
  void QueueScript(const std::string &file, const std::string &rule, const std::string &script);
  void CollectOnsUses(const std::string &text);

  platform::FolderItem seed_;
  std::vector<SeedFault> faults_;
  std::set<std::string> libraries_; // names found in libraries/
  std::vector<std::string> filters_;
  struct Queued {
    std::string file, rule, script;
  };
  std::vector<Queued> scripts_;
  std::set<std::string> onsUses_; // "ons-x" elements and "ons.x.y" calls in shipped content
  std::map<std::string, std::pair<std::string, std::string>> fixedMarkers_; // marker -> (css, file)
};

// The texts of a page's script elements that carry their code (no src), cut where the page's
// parser ends each element.
std::vector<std::string> InlineScripts(const std::string &page);

} // namespace seed
