#pragma once
// The rules of the new-view window's quick create: the checks of a typed name, the name's id
// form that fills "$name", and the three parts read from a view type's folder.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/io/FolderItem.h"
#include "views/ViewOperations.h" // IsValidViewName, the rule the checks share

// A message of the new-view window: its localisation key and English text.
struct WizardMessage {
  std::string Key;
  std::string Text;
  std::string Detail; // shown after a line end, not localised (a file's name)
  friend bool operator==(const WizardMessage &, const WizardMessage &) = default;
};

// The checks in order: a type chosen (row 0 is the caption), a name given, a name every view
// can carry (exported as files too), a name not taken. typed is trimmed first.
std::optional<WizardMessage>
CheckQuickCreate(int typeRow, const std::string &typed,
                 const std::function<bool(const std::string &)> &pageExists);

// The name as ids and selectors take it: every character but a letter, a digit, "_" and "-"
// becomes "_" ("index.html" gives "index_html").
std::string ViewNameIdForm(const std::string &name);

struct ViewTypeParts {
  std::string Markup, Script, CSS;
};

// A view-type file that exists but cannot be read.
class ViewTypeReadError : public std::runtime_error {
public:
  explicit ViewTypeReadError(std::string fileName)
      : std::runtime_error("view type file unreadable: " + fileName),
        FileName(std::move(fileName)) {}
  std::string FileName;
};

// A view type's markup with its "$name" (any case) filled: the name as typed, escaped, where
// it is text that the app shows; its id form inside tags (ids, classes, attributes), comments
// and script or style elements.
std::string FillViewTypeMarkup(const std::string &markup, const std::string &name);

// "view.ctl" (filled as FillViewTypeMarkup fills it), "view.script" and "view.css" (every
// "$name", any case, filled with the id form of name) of the type's folder; a missing file or
// folder gives an empty part. A type that is no single folder name inside viewTypes reads nothing.
// Throws ViewTypeReadError.
ViewTypeParts ReadViewTypeParts(const platform::FolderItem &viewTypes, const std::string &type,
                                const std::string &name);

class WizardHost;

// Quick create as a whole: the checks, then the type's parts, then the host's AddNewView with the
// trimmed name. typeRow/typeText: the pop-up's selected row and its text (row 1 is the type
// "None" in every language). The message that stopped it, "ViewTypeReadFailed" among them (with the
// file's name as its detail); nothing when the view was handed on.
std::optional<WizardMessage> CreateViewFromType(WizardHost &host,
                                                const platform::FolderItem &viewTypes, int typeRow,
                                                const std::string &typeText,
                                                const std::string &typed);
