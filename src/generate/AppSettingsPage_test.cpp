/*
 * Drives the settings page without a window: a small fixture stands in for the main window and
 * records what the hooks receive. The tests then compare the stored settings, the recorded calls
 * and single pixels of the painted pictures. The running dirty count matters most, as it shows
 * which actions count as edits and which, like loading, do not.
 */
#include "generate/AppSettingsPage.h"

#include <gtest/gtest.h>

#include "app/Pictures.h"
#include "generate/AppTemplates.h"
#include "generate/GenerateTestSupport.h"
#include "platform/gui/Picture.h"
#include "testing/TestSupport.h"

using platform::Color;
using platform::FolderItem;

namespace {

// The settings come before the page because members are built in that order and the page keeps a
// reference to them. The hooks capture this, so a copied fixture would still report to the
// original.
struct Page {
  WebAppSettings settings;
  AppSettingsPage page{settings};
  int dirty = 0;
  std::vector<std::string> messages, reverseDomain, buildDirectory;
  Page() {
    page.SetDirty = [this] { ++dirty; };
    page.ShowMessage = [this](const std::string &key, const std::string &) {
      messages.push_back(key);
    };
    page.ReverseDomainChanged = [this](const std::string &t) { reverseDomain.push_back(t); };
    page.BuildDirectoryChanged = [this](const std::string &t) { buildDirectory.push_back(t); };
  }
};

// Edits count as changes, and a cancelled folder dialog does not.
TEST(AppSettingsPage, FieldsCopyIntoTheBuildPageAndMarkTheProject) {
  Page p;
  p.page.ApplicationNameChanged("  Spaced  ");
  EXPECT_EQ(p.settings.txtAppName, "  Spaced  ");
  p.page.ApplicationIdentifierChanged("com.example.app");
  EXPECT_EQ(p.reverseDomain, std::vector<std::string>{"com.example.app"});
  // The kept text is 16 characters but 17 bytes long, since the beta takes two bytes; a limit in
  // bytes would cut it one letter earlier.
  EXPECT_EQ(p.page.AppVersionChanged("1.2.3-\u03b2eta-and-more-text"), "1.2.3-\u03b2eta-and-m");
  p.page.OrientationChanged(0);
  p.page.DisplayChanged(3);
  EXPECT_EQ(p.settings.Orientation, "any");
  EXPECT_EQ(p.settings.Display, "browser");
  // One mark each for name, identifier, version, orientation and display.
  EXPECT_EQ(p.dirty, 5);

  FolderItem chosen;
  p.page.SelectFolder = [&] { return chosen; };
  // The chosen item is still empty here, which is how the page recognises a cancelled dialog.
  p.page.BuildDirectoryPressed(); // cancelled
  EXPECT_EQ(p.dirty, 5);
  EXPECT_TRUE(p.buildDirectory.empty());
  chosen = FolderItem("/tmp/native build");
  p.page.BuildDirectoryPressed();
  EXPECT_EQ(p.settings.NativeBuildDirectory, "/tmp/native build");
  EXPECT_EQ(p.buildDirectory, std::vector<std::string>{"/tmp/native build"});
  EXPECT_EQ(p.dirty, 6);

  // These pin the list's length and the row constants to the texts they must point at; reordering
  // a list without its constant fails here.
  EXPECT_EQ(LanguageNames().size(), 182u);
  EXPECT_EQ(LanguageNames()[EnglishLanguageRow], "English");
  EXPECT_EQ(OrientationRows()[OrientationRowAtStart], "portrait");
  EXPECT_EQ(DisplayRows()[StandaloneDisplayRow], "standalone");
}

// Runs the same two ticks before and after a project is open, since FirstOpen alone decides
// whether the rule applies.
TEST(AppSettingsPage, ManifestRuleKeepsTheDisplayStandaloneOnceAProjectIsOpen) {
  Page p;
  p.settings.Display = "browser";
  p.page.AppManifestChanged(false); // right after start-up: nothing but the box
  p.page.AppManifestChanged(true);
  EXPECT_TRUE(p.messages.empty());
  EXPECT_EQ(p.dirty, 0);
  EXPECT_EQ(p.settings.Display, "browser");
  EXPECT_TRUE(p.page.DisplayEnabled);

  // Cleared by hand, in place of opening a project.
  p.page.FirstOpen = false;
  p.page.AppManifestChanged(false);
  EXPECT_EQ(p.messages, std::vector<std::string>{"StandaloneAvailable"});
  EXPECT_TRUE(p.page.DisplayEnabled);
  // Unlocking the menu must not change the chosen display.
  EXPECT_EQ(p.settings.Display, "browser");
  p.page.AppManifestChanged(true);
  EXPECT_EQ(p.messages.back(), "StandaloneRequired");
  EXPECT_EQ(p.settings.Display, "standalone");
  EXPECT_FALSE(p.page.DisplayEnabled);
  EXPECT_TRUE(p.settings.chkAppManifest);
  EXPECT_EQ(p.dirty, 3); // the rule twice, and the display's own change
}

TEST(AppSettingsPage, ServiceWorkerSwitchAndTemplateButton) {
  Page p;
  EXPECT_FALSE(p.page.ServiceWorkerControlsEnabled);
  EXPECT_EQ(p.settings.Service_Worker, AppTemplates::ServiceWorkerAtCreation());
  p.page.ServiceWorkerChanged(true);
  EXPECT_TRUE(p.page.ServiceWorkerControlsEnabled);
  p.page.ServiceWorkerTextChanged("edited");
  p.page.ServiceWorkerSegmentPressed(1);
  EXPECT_EQ(p.page.ServiceWorkerPage, 1);
  p.page.ServiceWorkerTemplatePressed();
  EXPECT_EQ(p.settings.Service_Worker, AppTemplates::ServiceWorkerTemplate());
  EXPECT_EQ(p.settings.Service_Worker_External, AppTemplates::RegistrationTemplate());
  EXPECT_EQ(p.settings.ServiceWorkerType, "SW Template");
  // The switch, the edited text and the template's two texts make four; choosing a segment adds
  // none.
  EXPECT_EQ(p.dirty, 4);
  p.page.ServiceWorkerChanged(false);
  EXPECT_FALSE(p.page.ServiceWorkerControlsEnabled);
  // Switching the worker off disables its controls but keeps the chosen page.
  EXPECT_EQ(p.page.ServiceWorkerPage, 1);
}

// The table mixes lower case, a trailing sign, a missing sign, a doubled sign and too few digits;
// every malformed text must come out black.
TEST(AppSettingsPage, ColourTextsReadAndWriteLikeTheFields) {
  struct Case {
    const char *text;
    Color color;
  } cases[] = {
      {"#4A90E2", Color(74, 144, 226)}, {"#ff0000", Color(255, 0, 0)},
      {"#00FF00#", Color(0, 255, 0)},   {"", Color(0, 0, 0)},
      {"red", Color(0, 0, 0)},          {"4A90E2", Color(0, 0, 0)},
      {"##123456", Color(0, 0, 0)},     {"#12", Color(0, 0, 0)},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ColorFromSettingText(c.text), c.color) << c.text;
  EXPECT_EQ(SettingTextFromColor(Color(74, 144, 226)), "#4A90E2");
  // The alpha of 128 must not show up in the text.
  EXPECT_EQ(SettingTextFromColor(Color(1, 2, 3, 128)), "#010203");

  Page p;
  EXPECT_EQ(p.page.ColorPicked(AppSettingsPage::Tile, Color(255, 0, 0)), "#FF0000");
  EXPECT_EQ(p.settings.MicrosoftTileColor, "#FF0000");
  EXPECT_EQ(p.dirty, 1);
  const PickerPlace place = ColorPickerPlacement(1000, 700);
  EXPECT_EQ(place.Left, 385);
  // (700 - 415) / 2 is 142.5, and the cast drops the half.
  EXPECT_EQ(place.Top, 142);
  EXPECT_EQ(place.Width, 230);
  EXPECT_EQ(place.Height, 415);
  EXPECT_STREQ(AppSettingsPage::PickerTitle(AppSettingsPage::Tile), "Choose a Tile Color");

  auto swatch = PaintSwatch("#FF0000");
  EXPECT_EQ(swatch->Width(), 22);
  // The centre shows the fill, and two opposite corners show that the outline lies inside the 22
  // pixels.
  EXPECT_EQ(swatch->PixelAt(11, 11), Color(255, 0, 0));
  EXPECT_EQ(swatch->PixelAt(0, 0), Color(0, 0, 0));
  EXPECT_EQ(swatch->PixelAt(21, 21), Color(0, 0, 0));
  // An unreadable text still gives a swatch, filled with black.
  EXPECT_EQ(PaintSwatch("not a colour")->PixelAt(11, 11), Color(0, 0, 0));

  auto overlay = gentest::FilledPicture(10, 22);
  auto bar = PaintStatusBar("#4A90E2", 324, overlay);
  EXPECT_EQ(bar->Width(), 324);
  EXPECT_EQ(bar->Height(), 22);
  // The overlay is 10 pixels wide, so x = 5 shows it and x = 200 shows the bar's own colour.
  EXPECT_EQ(bar->PixelAt(5, 5), Color(20, 120, 220));
  EXPECT_EQ(bar->PixelAt(200, 5), Color(74, 144, 226));
}

// Follows one page through a drop, a load, a cleared icon, a chosen file and a broken file, with
// the dirty count carried along.
TEST(AppSettingsPage, IconWellAndTheIconsOfLoadingAndDropping) {
  testing::InitRuntimeOnce();
  Page p;
  std::vector<std::shared_ptr<platform::Picture>> stored, wells;
  p.page.IconChanged = [&](const auto &icon, const auto &well) {
    stored.push_back(icon);
    wells.push_back(well);
  };
  auto blankWell = gentest::FilledPicture(192, 192);
  blankWell->Graphics().SetDrawingColor(Color(250, 250, 250));
  blankWell->Graphics().FillRectangle(0, 0, 192, 192);
  // Set before the first icon, so the page uses this plain grey instead of fetching its default
  // backdrop.
  p.page.BlankWell = blankWell;

  // A wide icon sits at the top, the backdrop below it, all inside the blue outline.
  p.page.IconPictureDropped(gentest::FilledPicture(512, 256));
  EXPECT_EQ(p.dirty, 1);
  ASSERT_EQ(wells.size(), 1u);
  auto well = wells[0];
  EXPECT_EQ(well->Width(), 192);
  // A 512 x 256 picture shrinks to 192 x 96, so y = 50 lies in the icon and y = 150 in the
  // backdrop below it.
  EXPECT_EQ(well->PixelAt(100, 50), Color(20, 120, 220));
  EXPECT_EQ(well->PixelAt(100, 150), Color(250, 250, 250));
  // Columns 0 and 191 are the outermost ones, so the outline frames the whole well and not just
  // the thumbnail.
  EXPECT_EQ(well->PixelAt(0, 150), Color(21, 89, 147));
  EXPECT_EQ(well->PixelAt(191, 20), Color(21, 89, 147));
  testing::TempFolder dir;
  well->Save(dir.Child("well.png"));
  // Setting this variable to a folder keeps a copy of the well there for viewing.
  if (const char *keep = std::getenv("ZS_KEEP_PICTURES"))
    well->Save(FolderItem(std::string(keep) + "/icon-well.png"));

  // Loading a project without a stored icon gives the default logo, without the dirty mark.
  auto logo = gentest::SquareIcon(16);
  p.page.RecordLoaded(nullptr, logo);
  EXPECT_EQ(p.settings.AppIcon, logo);
  EXPECT_EQ(stored.back(), logo);
  // Still 1, from the drop: loading must not mark the project.
  EXPECT_EQ(p.dirty, 1);
  p.page.SetAppIcon(nullptr);
  EXPECT_EQ(wells.back()->PixelAt(0, 150), Color(250, 250, 250)); // no outline without an icon

  // A chosen PNG file becomes the icon; a file that is no picture leaves none and goes on.
  gentest::SquareIcon(40)->Save(dir.Child("icon.png"));
  gentest::WriteFile(dir.Path() + "/broken.png", "not a picture");
  FolderItem chosen;
  p.page.ChooseIconFile = [&] { return chosen; };
  p.page.ChooseIconPressed(); // cancelled
  EXPECT_EQ(p.dirty, 1);
  chosen = dir.Child("icon.png");
  p.page.ChooseIconPressed();
  ASSERT_TRUE(p.settings.AppIcon);
  // The width of 40 tells the chosen file's icon from the 16-pixel logo set earlier.
  EXPECT_EQ(p.settings.AppIcon->Width(), 40);
  p.page.IconFileDropped(dir.Child("broken.png"));
  EXPECT_FALSE(p.settings.AppIcon);
  // The drop, the chosen file and the broken file count; the load, the direct SetAppIcon call and
  // the cancelled dialog do not.
  EXPECT_EQ(p.dirty, 3);
}

} // namespace
