/*
 * Tests the menu tree against the GTK widgets it drives: edits made through DesktopMenuItem are
 * read back from the toolkit's own containers, labels and check items. MenuTest answers pop-ups
 * from the ScriptedAnswers queue, so nothing has to be shown for them. FocusedMenuTest opens a
 * real window instead, sends key presses to a shown menu, and checks the order in which the
 * focused control and the item itself are asked.
 */
#include "platform/gui/DesktopMenuItem.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <tuple>

#include "platform/core/Exceptions.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/TextField.h"
#include "platform/sys/Runtime.h"

using namespace platform;

namespace {

// Text goes in through the constructor and the name through SetName, so a test can look an item up
// by a name that differs from what the menu shows.
std::shared_ptr<DesktopMenuItem> Item(const std::string &name, const std::string &text) {
  auto i = std::make_shared<DesktopMenuItem>(text);
  i->SetName(name);
  return i;
}

// The tree every test starts from is bar > Edit > (Copy, separator, Open Recent >
// one.app_project). Edit therefore has three children at indexes 0 to 2, and deep sits three
// levels below the bar.
class MenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    // The answer queue is shared by all tests, so it is emptied before and after each one. Strict
    // mode makes a pop-up with no queued answer throw, where it would otherwise wait for a user.
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetStrict(true);
    bar = std::make_shared<DesktopMenuBar>();
    edit = Item("EditMenu", "&Edit");
    copy = Item("EditCopy", "&Copy");
    recent = Item("FileRecent", "Open &Recent");
    deep = Item("RecentOne", "one.app_project");
    bar->AddMenu(edit);
    edit->AddMenu(copy);
    edit->AddMenu(Item("", "-"));
    edit->AddMenu(recent);
    recent->AddMenu(deep);
  }
  void TearDown() override { ScriptedAnswers::Reset(); }
  std::shared_ptr<DesktopMenuBar> bar;
  std::shared_ptr<DesktopMenuItem> edit, copy, recent, deep;
};

TEST_F(MenuTest, ItemsAreFoundByNameAtOneLevelOrAnyDepth) {
  // The lookups use "editmenu" and "recentone" on purpose: names match without regard to case.
  EXPECT_EQ(bar->Child("editmenu"), edit);
  EXPECT_EQ(bar->Child("EditCopy"), nullptr) << "Child looks one level down only";
  EXPECT_EQ(bar->FindItem("EditCopy"), copy);
  EXPECT_EQ(bar->FindItem("recentone"), deep);
  EXPECT_EQ(bar->FindItem("missing"), nullptr);
  EXPECT_EQ(deep->Parent(), recent);
  EXPECT_TRUE(edit->ItemAt(1)->IsSeparator());
  // With three children, index 3 is the first one past the end.
  EXPECT_THROW(edit->ItemAt(3), OutOfBoundsException);
}

TEST_F(MenuTest, InsertRemoveAndMoveKeepTheToolkitMenuInStep) {
  auto paste = Item("EditPaste", "Paste");
  // Index 1 puts Paste between Copy and the separator, giving four children. The toolkit's list
  // must show the same widget at the same index.
  edit->Insert(1, paste);
  EXPECT_EQ(edit->IndexOf(paste), 1);
  GList *kids = gtk_container_get_children(GTK_CONTAINER(edit->SubmenuWidget()));
  EXPECT_EQ(g_list_nth_data(kids, 1), paste->ItemWidget());
  EXPECT_EQ(g_list_length(kids), 4u);
  // The list returned by gtk_container_get_children belongs to the caller, the widgets in it do
  // not, so only the list is freed.
  g_list_free(kids);

  // An item lives in one menu: adding it elsewhere moves it.
  recent->AddMenu(paste);
  // The move has to show on both sides: gone from Edit, and second in Recent after the item from
  // SetUp.
  EXPECT_EQ(edit->IndexOf(paste), -1);
  EXPECT_EQ(recent->Count(), 2u);
  EXPECT_EQ(gtk_widget_get_parent(paste->ItemWidget()), recent->SubmenuWidget());

  recent->Remove(paste);
  EXPECT_EQ(paste->Parent(), nullptr);
  // The item widget outlives its removal; it is merely without a parent, ready to go into another
  // menu.
  EXPECT_EQ(gtk_widget_get_parent(paste->ItemWidget()), nullptr);
  // Edit is back to three children, so 9 is beyond the last allowed insert position, 3. The next
  // line fails because Edit is an ancestor of deep by way of Recent, and the tree would become a
  // cycle.
  EXPECT_THROW(edit->Insert(9, paste), OutOfBoundsException);
  EXPECT_THROW(deep->AddMenu(edit), InvalidArgumentException) << "no menu inside itself";
}

TEST_F(MenuTest, CheckMarksAndEnablingAreTheProgramsToSet) {
  int selected = 0;
  copy->MenuItemSelected = [&] {
    ++selected;
    return true;
  };
  // Setting the mark swaps the plain toolkit item for a check item, so ItemWidget must be asked
  // for again after this call.
  copy->SetChecked(true);
  ASSERT_TRUE(GTK_IS_CHECK_MENU_ITEM(copy->ItemWidget()));
  EXPECT_EQ(gtk_widget_get_parent(copy->ItemWidget()), edit->SubmenuWidget())
      << "the check item takes the old item's place";
  // Activating a GTK check item flips its mark by itself. The checks below demand that the handler
  // runs once and that the mark is still set both in the item and in the widget.
  gtk_menu_item_activate(GTK_MENU_ITEM(copy->ItemWidget()));
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(copy->Checked()) << "choosing an item does not toggle its mark";
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(copy->ItemWidget())));
  copy->SetEnabled(false);
  EXPECT_FALSE(copy->Activate());
  EXPECT_EQ(selected, 1);
  // The framework's "&" mnemonic mark becomes GTK's "_" in the label.
  copy->SetText("&Duplicate");
  EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(copy->ItemWidget())), "_Duplicate");
}

TEST_F(MenuTest, AnIconStandsBeforeTheText) {
  EXPECT_TRUE(copy->AutoEnabled());
  copy->SetAutoEnabled(false);
  EXPECT_FALSE(copy->AutoEnabled());
  // The picture is 32 by 32, so the height of 16 found below shows that it was scaled for the
  // menu.
  auto pic = std::make_shared<Picture>(32, 32);
  copy->SetShortcut("Ctrl+C");
  copy->SetIcon(pic);
  EXPECT_EQ(copy->Icon(), pic);
  GtkWidget *box = gtk_bin_get_child(GTK_BIN(copy->ItemWidget()));
  ASSERT_TRUE(GTK_IS_BOX(box));
  GList *kids = gtk_container_get_children(GTK_CONTAINER(box));
  ASSERT_EQ(g_list_length(kids), 2u);
  GtkWidget *image = GTK_WIDGET(kids->data), *label = GTK_WIDGET(kids->next->data);
  g_list_free(kids);
  ASSERT_TRUE(GTK_IS_IMAGE(image));
  EXPECT_EQ(gdk_pixbuf_get_height(gtk_image_get_pixbuf(GTK_IMAGE(image))), 16);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), "Copy");
  // label was fetched before this call, so the check passes only if the text changes in that same
  // widget rather than in a rebuilt one.
  copy->SetText("C&opy all");
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), "Copy all") << "the text goes to the label";
  copy->SetChecked(true); // a new toolkit item keeps the picture
  EXPECT_TRUE(GTK_IS_BOX(gtk_bin_get_child(GTK_BIN(copy->ItemWidget()))));
  copy->SetIcon(nullptr);
  EXPECT_TRUE(GTK_IS_LABEL(gtk_bin_get_child(GTK_BIN(copy->ItemWidget()))));
  EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(copy->ItemWidget())), "C_opy all");
}

TEST_F(MenuTest, ShortcutsAreMatchedByKeyAndModifiers) {
  struct Case {
    const char *shortcut;
    unsigned key, mods;
    bool match;
  };
  // The rows cover letter case (c and C both match Ctrl+C), a missing modifier, a bare "C"
  // standing for Ctrl+C, a Shift that must be held, named keys, and the empty shortcut, which
  // matches nothing.
  const Case cases[] = {
      {"Ctrl+C", GDK_KEY_c, GDK_CONTROL_MASK, true},
      {"Ctrl+C", GDK_KEY_C, GDK_CONTROL_MASK, true},
      {"Ctrl+C", GDK_KEY_c, 0, false},
      {"C", GDK_KEY_c, GDK_CONTROL_MASK, true},
      {"Ctrl+Shift+Z", GDK_KEY_Z, GDK_CONTROL_MASK | GDK_SHIFT_MASK, true},
      {"Ctrl+Shift+Z", GDK_KEY_z, GDK_CONTROL_MASK, false},
      {"F5", GDK_KEY_F5, 0, true},
      {"Alt+Enter", GDK_KEY_Return, GDK_MOD1_MASK, true},
      {"", GDK_KEY_c, GDK_CONTROL_MASK, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shortcut);
    // Each row overwrites the shortcut of the same item, so one shortcut exists in the tree at a
    // time. Searching from the bar also proves that the whole subtree is covered.
    deep->SetShortcut(c.shortcut);
    EXPECT_EQ(bar->FindShortcut(c.key, c.mods) == deep, c.match);
  }
}

TEST_F(MenuTest, PopUpIsAnsweredByScript) {
  int chosen = 0;
  deep->MenuItemSelected = [&] {
    ++chosen;
    return true;
  };
  ScriptedAnswers::QueueMenuItem("RecentOne");
  EXPECT_EQ(recent->PopUp(), deep);
  EXPECT_EQ(chosen, 1);
  ASSERT_TRUE(ScriptedAnswers::LastAsked());
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Kind, AskedQuestion::Kinds::PopUpMenu);
  // The recorded question lists the texts of the menu's children as its buttons; Recent has just
  // one.
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Buttons, std::vector<std::string>{"one.app_project"});

  ScriptedAnswers::QueueMenuItem("Copy"); // by its text, without the mnemonic mark
  EXPECT_EQ(edit->PopUp(), copy);
  ScriptedAnswers::QueueCancel();
  EXPECT_EQ(edit->PopUp(), nullptr);
  // An answer that names no item throws, and it is used up by doing so: the next PopUp finds the
  // queue empty and throws the strict-mode exception instead.
  ScriptedAnswers::QueueMenuItem("nothing");
  EXPECT_THROW(edit->PopUp(), KeyNotFoundException);
  EXPECT_THROW(edit->PopUp(), UnsupportedOperationException) << "strict: no answer queued";
}

} // namespace

namespace {

class FocusedMenuTest : public platform::testing::WindowFixture<300, 120> {};

// A menu shown on the screen and answered there by the keys returns the item chosen, whether
// the program holds the menu on the stack or through a shared owner, and from a submenu too.
TEST_F(FocusedMenuTest, PopUpReturnsTheItemChosenOnScreenHoweverTheMenuIsHeld) {
  if (!platform::testing::ScreenInputAvailable())
    GTEST_SKIP() << "needs the X server's test extension";
  // A queued answer would be taken in place of showing the menu, and this test needs the real one.
  ScriptedAnswers::Reset();
  ShowWindow();
  struct Case {
    const char *what;
    bool onStack;
    std::vector<const char *> keys;
    std::string chosen;
  };
  // Home selects First and Down moves to Second. End selects More, the last item, and Right opens
  // its submenu on Deep. Return then chooses.
  const Case cases[] = {
      {"on the stack", true, {"Home", "Down", "Return"}, "Second"},
      {"on the stack, from a submenu", true, {"End", "Right", "Return"}, "Deep"},
      {"shared", false, {"Home", "Down", "Return"}, "Second"},
      {"shared, from a submenu", false, {"End", "Right", "Return"}, "Deep"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int selected = 0;
    auto build = [&](DesktopMenuItem &menu) {
      for (const char *text : {"First", "Second"})
        menu.AddMenu(std::make_shared<DesktopMenuItem>(text));
      auto more = std::make_shared<DesktopMenuItem>("More");
      auto deep = std::make_shared<DesktopMenuItem>("Deep");
      // The expression counts the call and returns true, meaning handled.
      deep->MenuItemSelected = [&] { return ++selected > 0; };
      more->AddMenu(deep);
      menu.AddMenu(more);
      menu.ItemAt(1)->MenuItemSelected = [&] { return ++selected > 0; };
    };
    // The keys go to the menu once it shows; the pop-up waits for them inside.
    auto keys = Runtime::TimeoutAdd(30, [&] {
      int x = 0, y = 0;
      // Returning true keeps the timer going, so it looks again every 30 ms until the menu is on
      // screen. Keys sent earlier would miss it.
      if (!platform::testing::ShownMenuItemPoint("First", x, y))
        return true;
      for (const char *key : c.keys)
        platform::testing::ScreenKey(key);
      return false;
    });
    std::shared_ptr<DesktopMenuItem> chosen;
    if (c.onStack) {
      // This menu is destroyed at the end of the block, while chosen is read after it. The shared
      // pointer returned by PopUp keeps the item alive.
      DesktopMenuItem menu;
      build(menu);
      chosen = menu.PopUp(*window, 20, 20);
    } else {
      auto menu = std::make_shared<DesktopMenuItem>();
      build(*menu);
      chosen = menu->PopUp(*window, 20, 20);
    }
    // The timer's function refers to locals of this loop pass, so it must not stay registered
    // beyond it.
    Runtime::RemoveSource(keys);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Text(), c.chosen);
    EXPECT_EQ(selected, 1);
  }
}

// A chosen item asks the focused control's handler first: true ends it there, false (or a
// control without one, or no focus) leaves it to the item's own.
TEST_F(FocusedMenuTest, TheFocusedControlsHandlerComesFirst) {
  auto claims = Add<TextField>(10, 10, 120, 24), passes = Add<TextField>(10, 50, 120, 24);
  auto plain = Add<TextField>(150, 10, 120, 24);
  int claimed = 0, passed = 0, own = 0;
  // Both counting handlers return a fixed answer: ++claimed > 0 is true and ++passed < 0 is false.
  // The lower-case name checks that control handlers are matched without regard to case.
  claims->AddMenuHandler("editcopy", [&] { return ++claimed > 0; });
  passes->AddMenuHandler("EditCopy", [&] { return ++passed < 0; });
  // This one would claim the choice if names were ignored, and the item's own count would then
  // fall short in the second row.
  passes->AddMenuHandler("EditPaste", [] { return true; });
  auto copy = std::make_shared<DesktopMenuItem>("&Copy");
  copy->SetName("EditCopy");
  copy->MenuItemSelected = [&] { return ++own > 0; };
  ShowWindow();
  struct Case {
    std::shared_ptr<TextField> focus;
    int claimed, passed, own;
  };
  // The expected counts add up from row to row. After claims they are 1, 0, 0; passes is asked and
  // declines, so the item runs too: 1, 1, 1. The last two rows raise only the item's own count, to
  // 2 and 3.
  const Case cases[] = {{claims, 1, 0, 0}, {passes, 1, 1, 1}, {plain, 1, 1, 2}, {nullptr, 1, 1, 3}};
  for (const auto &c : cases) {
    if (c.focus)
      c.focus->SetFocus();
    else
      window->SetFocus();
    platform::testing::ProcessEvents();
    ASSERT_EQ(window->Focus(), c.focus);
    EXPECT_TRUE(copy->Activate());
    EXPECT_EQ(std::make_tuple(claimed, passed, own), std::make_tuple(c.claimed, c.passed, c.own));
  }
}

} // namespace
