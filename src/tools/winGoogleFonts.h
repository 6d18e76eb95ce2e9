#pragma once
// "Google Fonts Viewer": the built-in catalogue of web-font families, filtered by name; for the
// chosen family, its effects and subsets, a sample page in the viewer, the stylesheet link and a
// CSS rule, which "Insert Font in Current View" puts into the main window's selected view.
//
// The viewer shows remote stylesheets: it has no bridge to the studio and no file access.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gui/DesktopWindow.h"
#include "platform/io/FolderItem.h"

class KQLocalization;
class ctlText;

namespace platform {
class CheckBox;
class Graphics;
class GroupBox;
class HTMLViewer;
class Label;
class ListBox;
class PushButton;
class TextArea;
class TextField;
} // namespace platform

class winGoogleFonts : public platform::DesktopWindow {
public:
  winGoogleFonts();
  ~winGoogleFonts() override;

  // The effect names, by index of chkEffects: the captions, and what the link and the samples use.
  static const std::array<const char *, 9> &EffectNames();
  // The catalogue read at opening; empty: resources/fonts/google-fonts.json.
  static platform::FolderItem &CatalogueFile();

  std::vector<std::string> fonts;
  std::vector<nlohmann::json> fontjson;
  std::shared_ptr<KQLocalization> KQLocalize;

  std::shared_ptr<platform::ListBox> lstFonts, lstSubsets;
  std::shared_ptr<platform::Label> lblFontCount, Label1, Label2;
  std::shared_ptr<platform::HTMLViewer> htmlFontViewer;
  std::shared_ptr<platform::GroupBox> grpEffects, grpSubsets;
  std::array<std::shared_ptr<platform::CheckBox>, 9> chkEffects;
  // The name filter; it reports the end of typing (two quiet 200 ms ticks) through
  // txtFontFilter_ActiveTextFired.
  std::shared_ptr<ctlText> txtFontFilter;
  std::shared_ptr<platform::PushButton> cmdInsertFont;
  std::shared_ptr<platform::TextField> txtCode; // the stylesheet link (hidden)
  std::shared_ptr<platform::TextArea> txtCSS;   // the CSS rule (hidden)

  bool lstFonts_PaintCellBackground(platform::Graphics &g);
  void lstFonts_SelectionChanged();
  void chkEffects_ValueChanged();
  void lstSubsets_SelectionChanged();
  void txtFontFilter_ActiveTextFired();
  void cmdInsertFont_Pressed();

  void BuildURL();
  void LoadedFont();
  // The last page shown in the viewer (for looking at it without loading).
  const std::string &PreviewPage() const { return previewPage_; }

private:
  void Event_Opening();
  std::string SelectedFamily() const;
  std::string EffectPart() const;

  std::string previewPage_;
  std::string countCaption_ = "0 fonts available";
  void ShowFontCount();
  // The text of a key in the window's language (the default before the window opens).
  std::string L(const std::string &key, const std::string &defaultText) const;
};

// The open window, or a new one (which opens at once).
std::shared_ptr<winGoogleFonts> winGoogleFontsInstance();
