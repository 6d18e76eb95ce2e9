// Page 2 of the main page panel, left half: the settings of the generated application in the
// group "Application Details" on the canvas cAppSettings1, the app icon well under it, the page
// title and the app-manifest option that lie on the page itself.
#include "app/Pictures.h"
#include "mainwindow/layout/PageControls.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/TextArea.h"

using namespace mainwindow_layout;
using namespace platform;

// Builds the application-settings half of page 2 in four steps that share the winMain members as
// parents. TabPanel2 must already exist. CreateAppSettingsDetails comes first, because it assigns
// cAppSettings1 and grpSettings1, which the helpers and the later steps read.
// CreateAppSettingsChoicesAndIcon then completes the group and adds the icon part below it, and
// the title and manifest steps place controls on the page over the canvas. The language names are
// one newline-separated string, so a name's row is its position in the text; a blank line or
// trailing newline would add an empty row.
const char *const winMain::kLanguageNames = R"NAMES(Abkhaz
Afar
Afrikaans
Akan
Albanian
Amharic
Arabic
Aragonese
Armenian
Assamese
Avaric
Avestan
Aymara
Azerbaijani
Bambara
Bashkir
Basque
Belarusian
Bengali
Bihari
Bislama
Bosnian
Breton
Bulgarian
Burmese
Catalan; Valencian
Chamorro
Chechen
Chichewa; Chewa; Nyanja
Chinese
Chuvash
Cornish
Corsican
Cree
Croatian
Czech
Danish
Divehi; Dhivehi; Maldivian;
Dutch
English
Esperanto
Estonian
Ewe
Faroese
Fijian
Finnish
French
Fula; Fulah; Pulaar; Pular
Galician
Georgian
German
Greek, Modern
Guaraní
Gujarati
Haitian; Haitian Creole
Hausa
Hebrew (modern)
Herero
Hindi
Hiri Motu
Hungarian
Interlingua
Indonesian
Interlingue
Irish
Igbo
Inupiaq
Ido
Icelandic
Italian
Inuktitut
Japanese
Javanese
Kalaallisut, Greenlandic
Kannada
Kanuri
Kashmiri
Kazakh
Khmer
Kikuyu, Gikuyu
Kinyarwanda
Kirghiz, Kyrgyz
Komi
Kongo
Korean
Kurdish
Kwanyama, Kuanyama
Latin
Luxembourgish, Letzeburgesch
Luganda
Limburgish, Limburgan, Limburger
Lingala
Lao
Lithuanian
Luba-Katanga
Latvian
Manx
Macedonian
Malagasy
Malay
Malayalam
Maltese
Māori
Marathi (Marāṭhī)
Marshallese
Mongolian
Nauru
Navajo, Navaho
Norwegian Bokmål
North Ndebele
Nepali
Ndonga
Norwegian Nynorsk
Norwegian
Nuosu
South Ndebele
Occitan
Ojibwe, Ojibwa
Old Church Slavonic, Church Slavic, Church Slavonic, Old Bulgarian, Old Slavonic
Oromo
Oriya
Ossetian, Ossetic
Panjabi, Punjabi
Pāli
Persian
Polish
Pashto, Pushto
Portuguese
Quechua
Romansh
Kirundi
Romanian, Moldavian, Moldovan
Russian
Sanskrit (Saṁskṛta)
Sardinian
Sindhi
Northern Sami
Samoan
Sango
Serbian
Scottish Gaelic; Gaelic
Shona
Sinhala, Sinhalese
Slovak
Slovene
Somali
Southern Sotho
Spanish; Castilian
Sundanese
Swahili
Swati
Swedish
Tamil
Telugu
Tajik
Thai
Tigrinya
Tibetan Standard, Tibetan, Central
Turkmen
Tagalog
Tswana
Tonga (Tonga Islands)
Turkish
Tsonga
Tatar
Twi
Tahitian
Uighur, Uyghur
Ukrainian
Urdu
Uzbek
Venda
Vietnamese
Volapük
Walloon
Welsh
Wolof
Western Frisian
Xhosa
Yiddish
Yoruba
Zhuang, Chuang)NAMES";

namespace {

// The choices of the page sit in the group; their rows come from the web app manifest's values.
std::shared_ptr<PopupMenu> Choice(winMain &w, const char *name, int left, int width, int tab,
                                  const char *rows, int selected, const char *tooltip = "") {
  // Top and height are fixed so that the choices line up in one row, 5 px under the headings
  // ChoiceHeading places at 356 to 376. The parent is read from w.grpSettings1, so the group has
  // to be assigned before this runs.
  auto m = Make<PopupMenu>(w, name, w.grpSettings1, 0, left, 381, width, 22, "LT", tab);
  // An empty string means the rows are supplied later. The selection is then skipped as well, so
  // the -1 that Language passes is not used here.
  if (*rows) {
    // The rows go in before the selection, because the index refers to a row that must already be
    // there.
    m->SetInitialValue(rows);
    m->SetSelectedRowIndex(selected);
  }
  m->SetTooltip(tooltip);
  return m;
}

// Fixes the parent to the group and the height to 20 px. Labels outside the group call TextLabel
// directly with cAppSettings1 instead.
std::shared_ptr<Label> Heading(winMain &w, const char *name, int left, int top, int width, int tab,
                               const char *text, const char *tooltip = "") {
  return TextLabel(w, name, w.grpSettings1, 0, left, top, width, 20, "LT", tab, text, tooltip);
}

// Shares its top of 356 with the other choice headings and takes no tooltip. Left and width are
// close to those of the menu below, so the centred text sits over the middle of its menu.
std::shared_ptr<Label> ChoiceHeading(winMain &w, const char *name, int left, int width, int tab,
                                     const char *text) {
  auto l = Heading(w, name, left, 356, width, tab, text);
  l->SetTextAlignment(TextAlignments::Center);
  return l;
}

// In points, and applied only to the three headings of the colour row; other headings keep the
// size TextLabel gives them.
constexpr double kColourHeadingSize = 9;

// A colour as "#RRGGBB" in the row of the three colour settings.
std::shared_ptr<TextField> ColourField(winMain &w, const char *name, int left, int tab,
                                       const char *colour, const char *tooltip) {
  // The colour is passed as the field's initial text, and nothing here checks its form. Top and
  // size are the same for all three fields, so only the left edge tells them apart.
  auto f = Field(w, name, w.grpSettings1, 0, left, 328, 80, 22, "LT", tab, colour);
  f->SetTooltip(tooltip);
  return f;
}

// A colour swatch beside its field: empty until the field's handlers paint it.
std::shared_ptr<Canvas> Swatch(winMain &w, const char *name, int left, int top, int tab) {
  // Callers place the swatch 4 px right of its 80 px wide field: the theme field starts at 26, so
  // its swatch starts at 26 + 80 + 4 = 110. Moving a field means moving its swatch by the same
  // amount.
  return Make<Canvas>(w, name, w.grpSettings1, 0, left, top, 22, 22, "LT", tab);
}

} // namespace

// Must run before CreateAppSettingsChoicesAndIcon, and the canvas and group must stay its first
// two steps, since everything after them is created inside one or the other.
void winMain::CreateAppSettingsDetails() {
  // Positions share one frame with the page and are not relative to the parent. The canvas ends at
  // 106 + 784 = 890, level with TabPanel2 at 91 + 799. Likewise the build directory field at top
  // 429 ends at 454, inside a group that spans 126 to 466, though 429 exceeds the group's own
  // height of 340.
  cAppSettings1 =
      Make<Canvas>(*this, "cAppSettings1", TabPanel2, 2, 0, 106, 446, 784, "LTB", 12, true);
  grpSettings1 =
      Make<GroupBox>(*this, "grpSettings1", cAppSettings1, 0, 14, 126, 414, 340, "LT", 11);
  grpSettings1->SetCaption("Application Details");
  grpSettings1->SetBold(true);
  grpSettings1->SetFontSize(14);
  ApplicationDescription =
      Make<TextArea>(*this, "ApplicationDescription", grpSettings1, 0, 28, 251, 201, 47, "LT", 5);
  ApplicationDescription->SetBackgroundColor(Hex(0xFFFFFF));
  ApplicationDescription->SetTextColor(Hex(0x000000));
  // The text area does not take the Tab key, which leaves it free for moving on to the next
  // control.
  ApplicationDescription->SetAllowTabs(false);
  ApplicationDescription->SetHideSelection(true);
  ApplicationDescription->SetHasHorizontalScrollbar(false);
  ApplicationDescription->SetAllowStyledText(true);
  ApplicationDescription->SetAllowSpellChecking(true);
  lblApplicationDescription =
      Heading(*this, "lblApplicationDescription", 28, 226, 195, 1, "Application Description \u2753",
              "Description of the application for PWA AppStores, PlayStore & Apple App Store (for "
              "native compilations).");
  // The input controls are numbered by their place on screen, not by creation order: name 2,
  // identifier 3, title 4, description 5, version 6, colours 7 to 9, choices 10 to 12. Some labels
  // reuse these numbers, so a tab number does not identify a control.
  ApplicationName = Field(*this, "ApplicationName", grpSettings1, 0, 34, 172, 195, 25, "LT", 2);
  // Only a hint is given, with no initial text, whereas ApplicationTitle starts with real text.
  ApplicationName->SetHint("My App");
  lblApplicationNameSetting =
      Heading(*this, "lblApplicationNameSetting", 34, 147, 195, 3, "Application Name \u2753",
              "The name of the final installed application.");
  tBackgroundColor = ColourField(*this, "tBackgroundColor", 182, 8, "#F7F8F9",
                                 "Application splashscreen background color.");
  lblDefaultBackgroundThemeColor =
      Heading(*this, "lblDefaultBackgroundThemeColor", 182, 303, 114, 5, "Background Color \u2753");
  ThemeColor =
      ColourField(*this, "ThemeColor", 26, 7, "#4A90E2", "Application Statusbar/Theme color");
  lblThemeStatusBarColor =
      Heading(*this, "lblThemeStatusBarColor", 26, 303, 152, 7, "Theme / StatusBar Color \u2753",
              "Application Statusbar/Theme color");
  lblDisplayOrientation =
      ChoiceHeading(*this, "lblDisplayOrientation", 24, 120, 8, "Display Orientation");
  // Counting rows from 0, index 5 selects "portrait": any 0, landscape 1, landscape-primary 2,
  // landscape-secondary 3, natural 4, portrait 5. Inserting a row before it shifts the default.
  // The two literals join into one string, so the newline ending the first keeps "portrait" and
  // "portrait-primary" apart.
  Orientation = Choice(*this, "Orientation", 24, 120, 10,
                       "any\nlandscape\nlandscape-primary\nlandscape-secondary\nnatural\nportrait\n"
                       "portrait-primary\nportrait-secondary",
                       5, "Application device orientation.");
  ApplicationIdentifier =
      Field(*this, "ApplicationIdentifier", grpSettings1, 0, 241, 172, 167, 25, "LT", 3);
  ApplicationIdentifier->SetHint("com.domain.appname");
  lblApplicationIdentifierSetting = Heading(
      *this, "lblApplicationIdentifierSetting", 241, 147, 167, 11, "Application Identifier \u2753",
      "Reverse domain application identifier (com.domain.appname)");
  MicrosoftTileColor = ColourField(*this, "MicrosoftTileColor", 299, 9, "#FFFFFF",
                                   "Microsoft Phone/Start tile color.");
  lblMicrosoftTileColor =
      Heading(*this, "lblMicrosoftTileColor", 299, 303, 122, 13, "Microsoft Tile Color \u2753");
  // The row's boxes were drawn for a 12 px interface font: at the desktop's 10 pt these three
  // run 3 to 6 px past them and end in an ellipsis; a point less shows them whole in place.
  for (Label *l : {lblDefaultBackgroundThemeColor.get(), lblThemeStatusBarColor.get(),
                   lblMicrosoftTileColor.get()})
    l->SetFontSize(kColourHeadingSize);
  cBackgroundColor = Swatch(*this, "cBackgroundColor", 266, 329, 14);
  cMicrosoftTileColor = Swatch(*this, "cMicrosoftTileColor", 383, 328, 15);
  cThemeColor = Swatch(*this, "cThemeColor", 110, 328, 16);
}

// Works on two parents: controls down to the build directory row belong to the group, which ends
// at 466, and those from 493 down belong to cAppSettings1.
void winMain::CreateAppSettingsChoicesAndIcon() {
  lblDisplayType = ChoiceHeading(*this, "lblDisplayType", 163, 117, 17, "Display");
  // Row 0 makes "fullscreen" the initial choice, so reordering the rows changes the default.
  Display =
      Choice(*this, "Display", 160, 120, 11, "fullscreen\nstandalone\nminimal-ui\nbrowser", 0);
  lblLanguage = ChoiceHeading(*this, "lblLanguage", 299, 120, 19, "Language");
  // Filled with kLanguageNames when the window opens.
  Language = Choice(*this, "Language", 298, 121, 12, "", -1);
  // Stands beside its field instead of above it: 28 + 116 = 144, exactly where ApplicationTitle
  // begins.
  lblApplicationTitle =
      Heading(*this, "lblApplicationTitle", 28, 201, 116, 21, "Application Title \u2753",
              "Title of the application as it would appear in system task manager(s) or as in an "
              "app titlebar.");
  ApplicationTitle = Field(*this, "ApplicationTitle", grpSettings1, 0, 144, 200, 264, 25, "LT", 4,
                           "My Application");
  pbBuildDirectory =
      Button(*this, "pbBuildDirectory", grpSettings1, 0, 336, 429, 85, 25, "LT", 13, "Browse");
  lblApplicationBuildDirectory = Heading(*this, "lblApplicationBuildDirectory", 26, 407, 392, 24,
                                         "Native Application(s) Build Directory");
  NativeBuildDirectory =
      Field(*this, "NativeBuildDirectory", grpSettings1, 0, 24, 429, 305, 25, "LT", 25);
  // The version starts as real text, and the identical hint keeps the expected form in view if the
  // field is emptied.
  txtAppVersion =
      Field(*this, "txtAppVersion", grpSettings1, 0, 241, 258, 167, 25, "LT", 6, "1.0.0");
  txtAppVersion->SetHint("1.0.0");
  txtAppVersion->SetMaximumCharactersAllowed(16);
  lblApplicationVersion = Heading(*this, "lblApplicationVersion", 241, 233, 167, 27,
                                  "Application Version \u2753", "Application Version");
  // Shares the row at 493 with chkAppManifest but is a child of cAppSettings1. It ends at 26 + 185
  // = 211, clear of the other option at 235.
  chkMobileViewport =
      Option(*this, "chkMobileViewport", cAppSettings1, 0, 26, 493, 185, 20, 14,
             "Set Mobile Viewport \u2753", true,
             "Define the application as being mobile specific. This will prevent scroll-bars for \n"
             "extended content, unless the element uses scroll-bars natively.");
  lblAppIconAdvisoryNotice =
      TextLabel(*this, "lblAppIconAdvisoryNotice", cAppSettings1, 0, 14, 563, 414, 50, "LT", 5,
                "App icons will automatically be generated. Drop a 512 x 512 px image onto the App "
                "Icon image holder below.");
  lblAppIconAdvisoryNotice->SetFontSize(11);
  // The notice is too long for one line of 414 px, so it has to wrap within its 50 px of height.
  lblAppIconAdvisoryNotice->SetMultiline(true);
  lblAppIconAdvisoryNotice->SetTextAlignment(TextAlignments::Center);
  lblAppIcon =
      TextLabel(*this, "lblAppIcon", cAppSettings1, 0, 128, 618, 192, 20, "LT", 6, "App Icon");
  lblAppIcon->SetFontSize(14);
  lblAppIcon->SetTextAlignment(TextAlignments::Center);
  // Same left edge and width as lblAppIcon, which keeps the centred title over the middle of the
  // well.
  iIcon = Make<Canvas>(*this, "iIcon", cAppSettings1, 0, 128, 639, 192, 192, "LT", 7);
  iIcon->SetBackdrop(blank());
  // Never shown: it holds the full-size icon for the settings record.
  AppIconFullSize =
      Make<ImageViewer>(*this, "AppIconFullSize", cAppSettings1, 0, 125, 618, 44, 40, "LT", 10);
  // Its box at 125, 618 overlaps both the "App Icon" title and the well, so showing it would put
  // it on top of them.
  AppIconFullSize->SetVisible(false);
  // Despite the name it resembles, this button lies under the icon well, 12 px below its bottom
  // edge at 831, and not in the build directory row.
  pbBuildDirectory1 =
      Button(*this, "pbBuildDirectory1", cAppSettings1, 0, 125, 843, 196, 25, "LT", 16, "Browse");
}

// The title spans 93 to 118 and the canvas starts at 106, so the two overlap by 12 px. Creating
// the title after the canvas keeps it on top.
void winMain::CreateAppSettingsTitle() {
  lblMainApplicationSettings = TitleLabel(*this, "lblMainApplicationSettings", 2, 15, 93, 414, 25,
                                          17, "Main Application Settings");
  lblMainApplicationSettings->SetTextAlignment(TextAlignments::Center);
}

// The option's box lies wholly within the area of cAppSettings1 without being its child, so it
// must be created after the canvas to lie above it.
void winMain::CreateAppManifestOption() {
  // On the page itself, over cAppSettings1, so the settings record leaves it out.
  chkAppManifest = Option(
      *this, "chkAppManifest", TabPanel2, 2, 235, 493, 185, 20, 15, "Include App Manifest \u2753",
      true,
      "This option will automatically create a progressive web application (PWA) manifest,\n"
      "allowing your application to be installed, with update capabilities, and the option to\n"
      "run the application offline (if setup for offline). Device hardware access & storage "
      "capabilities are possible.");
}
