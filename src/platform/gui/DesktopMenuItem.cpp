/*
 * Keeps a tree of menu items and a matching tree of GTK widgets in step. Each item owns a
 * reference to its widget and, once asked for, to its submenu; setters store a value and push it
 * to the widget, which is rebuilt when its kind has to change. A choice made in GTK comes in
 * through the activate signal and ends in Activate, which notes the item as last chosen before any
 * handler runs. RunPopup reads that note after the popup closes to tell its caller what was
 * picked.
 */
#include "platform/gui/DesktopMenuItem.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"

namespace platform {

namespace {

// "Ctrl+Shift+S", "F5", "S" (a bare key: with Control) into a key value and modifiers.
bool ParseShortcut(const std::string &text, guint &key, GdkModifierType &mods) {
  key = 0;
  mods = static_cast<GdkModifierType>(0);
  std::string t = Trim(text);
  if (t.empty())
    return false;
  unsigned m = 0;
  std::vector<std::string> parts;
  if (t.size() > 1 && t.back() == '+') { // "Ctrl++"
    // The last plus is the key and the one before it a separator, so both are cut off: "Ctrl++"
    // gives "Ctrl" and then "+".
    parts = Split(t.substr(0, t.size() - 2), "+");
    parts.push_back("+");
  } else {
    parts = Split(t, "+");
  }
  std::string keyName = parts.back();
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    // Command names count as Control and Option names as Alt; a word that is not listed adds no
    // modifier.
    std::string p = Lowercase(Trim(parts[i]));
    if (p == "ctrl" || p == "control" || p == "cmd" || p == "command" || p == "primary")
      m |= GDK_CONTROL_MASK;
    else if (p == "shift")
      m |= GDK_SHIFT_MASK;
    else if (p == "alt" || p == "option" || p == "opt")
      m |= GDK_MOD1_MASK;
  }
  std::string lk = Lowercase(keyName);
  if (lk == "esc")
    keyName = "Escape";
  else if (lk == "enter" || lk == "return")
    keyName = "Return";
  else if (lk == "del")
    keyName = "Delete";
  else if (lk == "+")
    keyName = "plus";
  else if (lk == "-")
    keyName = "minus";
  // The length is counted in characters, not bytes, so an accented letter is a single key too. "S"
  // alone becomes s with Control, while "Shift+S" names a modifier and gets Shift only.
  if (g_utf8_strlen(keyName.c_str(), -1) == 1) {
    key = gdk_unicode_to_keyval(g_utf8_get_char(keyName.c_str()));
    if (parts.size() == 1)
      m |= GDK_CONTROL_MASK; // the framework's bare shortcut key goes with the command key
  } else {
    key = gdk_keyval_from_name(keyName.c_str());
    if (key == GDK_KEY_VoidSymbol || key == 0) {
      // Names such as "F5" or "Delete" in any case.
      std::string cap = keyName;
      cap[0] = static_cast<char>(g_ascii_toupper(cap[0]));
      key = gdk_keyval_from_name(cap.c_str());
    }
  }
  if (key == GDK_KEY_VoidSymbol || key == 0)
    return false;
  // FindShortcut lowers the pressed key in the same way, so "Ctrl+S" matches whether the key
  // arrives as s or S.
  key = gdk_keyval_to_lower(key);
  mods = static_cast<GdkModifierType>(m);
  return true;
}

void OnActivate(GtkMenuItem *, gpointer self);
void OnSubmenuShow(GtkWidget *, gpointer self);

} // namespace

// Gives the signal handlers and RunPopup, which are free functions, a way to item state that is
// not public.
class DesktopMenuItemAccess {
public:
  static void Activated(DesktopMenuItem &item) {
    // An item with children only leads into its submenu, so activating it is no choice.
    if (item.syncing_ || !item.children_.empty())
      return;
    if (GTK_IS_CHECK_MENU_ITEM(item.item_)) {
      // The check mark is the program's: undo the toolkit's own toggle.
      item.syncing_ = true;
      // Setting a different state makes GTK emit activate again; syncing_ turns that nested call
      // away, or the item would be activated twice.
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item.item_), item.checked_);
      item.syncing_ = false;
    }
    // A handler may drop the last outside reference to the item; this one keeps it alive until
    // Activate returns.
    auto keep = item.weak_from_this().lock();
    item.Activate();
  }
  static void Opening(DesktopMenuItem &item) {
    if (item.MenuOpening)
      item.MenuOpening();
  }
  // One note shared by all menus. It is weak, so it never keeps a removed item alive.
  static std::weak_ptr<DesktopMenuItem> &LastChosen() {
    static std::weak_ptr<DesktopMenuItem> last;
    return last;
  }
};

namespace {
void OnActivate(GtkMenuItem *, gpointer self) {
  Runtime::CallGuarded(
      [&] { DesktopMenuItemAccess::Activated(*static_cast<DesktopMenuItem *>(self)); });
}
void OnSubmenuShow(GtkWidget *, gpointer self) {
  Runtime::CallGuarded(
      [&] { DesktopMenuItemAccess::Opening(*static_cast<DesktopMenuItem *>(self)); });
}
} // namespace

DesktopMenuItem::DesktopMenuItem(std::string text, std::any tag)
    : text_(std::move(text)), tag_(std::move(tag)) {
  gui_internal::EnsureStyle();
  BuildItemWidget();
}

DesktopMenuItem::~DesktopMenuItem() {
  // Children can live on in shared pointers held elsewhere, so their links back to this item are
  // cut and their widgets taken out of its shell.
  for (auto &c : children_) {
    c->parent_.reset();
    c->holder_ = nullptr;
    DetachChildWidget(*c);
  }
  if (submenu_) {
    // The handlers hold a bare pointer to this item, and GTK may keep the widget longer than the
    // item lives.
    g_signal_handlers_disconnect_by_data(submenu_, this);
    g_object_unref(submenu_);
  }
  if (item_) {
    g_signal_handlers_disconnect_by_data(item_, this);
    g_object_unref(item_);
  }
}

// Makes the widget that fits the item's present kind and, if there was one before, puts the new
// one in its place, with the submenu moved over. An item that once had a check widget keeps that
// kind when unchecked.
void DesktopMenuItem::BuildItemWidget() {
  GtkWidget *old = item_;
  GtkWidget *shell = old ? gtk_widget_get_parent(old) : nullptr;
  int position = -1;
  if (shell) {
    GList *kids = gtk_container_get_children(GTK_CONTAINER(shell));
    // The position has to be read while the old widget is still in the shell, so that the new one
    // can go in at the same place.
    position = g_list_index(kids, old);
    g_list_free(kids);
  }
  std::string label = gui_internal::MnemonicText(text_);
  if (IsSeparator())
    item_ = gtk_separator_menu_item_new();
  else if (checked_ || (old && GTK_IS_CHECK_MENU_ITEM(old)))
    item_ = gtk_check_menu_item_new_with_mnemonic(label.c_str());
  else
    item_ = gtk_menu_item_new_with_mnemonic(label.c_str());
  // The item's own reference: taking the widget out of a shell later does not destroy it.
  g_object_ref_sink(item_);
  g_signal_connect(item_, "activate", G_CALLBACK(OnActivate), this);
  if (old) {
    if (submenu_ && !IsSeparator()) {
      g_object_ref(submenu_);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(old), nullptr);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(item_), submenu_);
      g_object_unref(submenu_);
    }
    if (shell) {
      gtk_container_remove(GTK_CONTAINER(shell), old);
      gtk_menu_shell_insert(GTK_MENU_SHELL(shell), item_, position);
    }
    g_signal_handlers_disconnect_by_data(old, this);
    g_object_unref(old);
  }
  ApplyIcon();
  UpdateItemWidget();
}

GtkWidget *DesktopMenuItem::LabelWidget() const {
  // With a picture the item's child is a box, and the label is found through the data ApplyIcon
  // stored on that box.
  GtkWidget *child = gtk_bin_get_child(GTK_BIN(item_));
  if (child && GTK_IS_BOX(child))
    return static_cast<GtkWidget *>(g_object_get_data(G_OBJECT(child), "zs-label"));
  return child;
}

void DesktopMenuItem::SetIcon(std::shared_ptr<Picture> icon) {
  icon_ = std::move(icon);
  ApplyIcon();
  UpdateItemWidget();
}

// An item with a picture holds a box of the picture and its label; one without, just the label.
void DesktopMenuItem::ApplyIcon() {
  if (IsSeparator())
    return;
  GtkWidget *child = gtk_bin_get_child(GTK_BIN(item_));
  bool boxed = child && GTK_IS_BOX(child);
  if (!icon_ && !boxed)
    return;
  // The child is replaced whole, with a new label; the text and shortcut come back through
  // UpdateItemWidget, which has to run after this method.
  if (child)
    gtk_container_remove(GTK_CONTAINER(item_), child);
  GtkWidget *label = gtk_accel_label_new("");
  gtk_label_set_use_underline(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item_);
  gtk_widget_show(label);
  if (!icon_) {
    gtk_container_add(GTK_CONTAINER(item_), label);
    return;
  }
  GtkWidget *box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  auto img = icon_->BestImageForScale(1);
  cairo_surface_t *surf = img->Surface();
  // Pending drawing must reach the surface before its pixels are read.
  cairo_surface_flush(surf);
  int pw = cairo_image_surface_get_width(surf), ph = cairo_image_surface_get_height(surf);
  GdkPixbuf *pb = gdk_pixbuf_get_from_surface(surf, 0, 0, pw, ph);
  GtkWidget *image;
  if (pb) {
    // The picture is scaled to 16 high with its proportions kept: 48 x 24 becomes 32 x 16. The
    // lower limits of 1 prevent a division by zero and a width of 0 for very narrow pictures.
    int h = 16, w = std::max(1, pw * 16 / std::max(1, ph));
    GdkPixbuf *scaled = gdk_pixbuf_scale_simple(pb, w, h, GDK_INTERP_BILINEAR);
    image = gtk_image_new_from_pixbuf(scaled);
    g_object_unref(scaled);
    g_object_unref(pb);
  } else {
    image = gtk_image_new();
  }
  gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
  g_object_set_data(G_OBJECT(box), "zs-label", label);
  gtk_widget_show_all(box);
  gtk_container_add(GTK_CONTAINER(item_), box);
}

void DesktopMenuItem::UpdateItemWidget() {
  gtk_widget_set_visible(item_, visible_);
  gtk_widget_set_sensitive(item_, enabled_);
  if (IsSeparator())
    return;
  GtkWidget *child = gtk_bin_get_child(GTK_BIN(item_));
  if (child && GTK_IS_BOX(child)) {
    // The label inside the box is written directly, since GTK's own label setter works on an item
    // whose direct child is a label.
    gtk_label_set_text_with_mnemonic(GTK_LABEL(LabelWidget()),
                                     gui_internal::MnemonicText(text_).c_str());
  } else {
    gtk_menu_item_set_use_underline(GTK_MENU_ITEM(item_), TRUE);
    gtk_menu_item_set_label(GTK_MENU_ITEM(item_), gui_internal::MnemonicText(text_).c_str());
  }
  if (GTK_IS_CHECK_MENU_ITEM(item_)) {
    // Setting the mark can emit activate, which must not count as a choice by the user.
    syncing_ = true;
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item_), checked_);
    syncing_ = false;
  }
  GtkWidget *label = LabelWidget();
  if (label && GTK_IS_ACCEL_LABEL(label)) {
    guint key;
    GdkModifierType mods;
    // A shortcut that is empty or cannot be read clears the one shown before.
    if (ParseShortcut(shortcut_, key, mods))
      gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
    else
      gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), 0, static_cast<GdkModifierType>(0));
  }
}

void DesktopMenuItem::SetText(std::string text) {
  bool wasSeparator = IsSeparator();
  text_ = std::move(text);
  // Separators and text items are different widget classes, so crossing between them needs a new
  // widget.
  if (wasSeparator != IsSeparator())
    BuildItemWidget();
  else
    UpdateItemWidget();
}

void DesktopMenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  UpdateItemWidget();
}

void DesktopMenuItem::SetChecked(bool checked) {
  checked_ = checked;
  if (checked && !IsSeparator() && !GTK_IS_CHECK_MENU_ITEM(item_))
    BuildItemWidget();
  else
    UpdateItemWidget();
}

void DesktopMenuItem::SetVisible(bool visible) {
  visible_ = visible;
  UpdateItemWidget();
}

void DesktopMenuItem::SetShortcut(std::string shortcut) {
  shortcut_ = std::move(shortcut);
  UpdateItemWidget();
}

std::shared_ptr<DesktopMenuItem> DesktopMenuItem::ItemAt(size_t index) const {
  if (index >= children_.size())
    throw OutOfBoundsException("menu item " + std::to_string(index) + " of " +
                               std::to_string(children_.size()));
  return children_[index];
}

void DesktopMenuItem::AddMenu(const std::shared_ptr<DesktopMenuItem> &item) {
  Insert(children_.size(), item);
}

void DesktopMenuItem::Insert(size_t index, const std::shared_ptr<DesktopMenuItem> &item) {
  if (!item)
    throw NilObjectException("menu: no item to add");
  if (index > children_.size())
    throw OutOfBoundsException("menu insert at " + std::to_string(index) + " of " +
                               std::to_string(children_.size()));
  // IsInside climbs from this menu through its holders, so both the menu itself and any menu above
  // it are refused; either would close the tree into a loop.
  if (IsInside(*item))
    throw InvalidArgumentException("a menu cannot hold itself");
  // An item lives in one menu: moving it takes it out of the old one.
  if (item->holder_)
    item->holder_->Remove(item);
  children_.insert(children_.begin() + static_cast<long>(index), item);
  // parent_ stays empty when this menu is not owned by a shared pointer; holder_ is set in either
  // case, and the climbs through the tree rely on it.
  item->parent_ = weak_from_this();
  item->holder_ = this;
  AttachChildWidget(index);
}

void DesktopMenuItem::Remove(size_t index) {
  if (index >= children_.size())
    throw OutOfBoundsException("menu remove " + std::to_string(index) + " of " +
                               std::to_string(children_.size()));
  // This copy keeps the item alive after the erase, while its widget and links are undone.
  auto item = children_[index];
  children_.erase(children_.begin() + static_cast<long>(index));
  DetachChildWidget(*item);
  item->parent_.reset();
  item->holder_ = nullptr;
}

bool DesktopMenuItem::IsInside(const DesktopMenuItem &menu) const {
  for (const DesktopMenuItem *p = this; p; p = p->holder_)
    if (p == &menu)
      return true;
  return false;
}

void DesktopMenuItem::Remove(const std::shared_ptr<DesktopMenuItem> &item) {
  int i = IndexOf(item);
  if (i >= 0)
    Remove(static_cast<size_t>(i));
}

void DesktopMenuItem::RemoveAll() {
  while (!children_.empty())
    Remove(children_.size() - 1);
}

int DesktopMenuItem::IndexOf(const std::shared_ptr<DesktopMenuItem> &item) const {
  auto it = std::find(children_.begin(), children_.end(), item);
  return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

std::shared_ptr<DesktopMenuItem> DesktopMenuItem::Child(const std::string &name) const {
  for (auto &c : children_)
    if (EqualsCI(c->Name(), name))
      return c;
  return nullptr;
}

std::shared_ptr<DesktopMenuItem> DesktopMenuItem::FindItem(const std::string &name) const {
  for (auto &c : children_) {
    if (EqualsCI(c->Name(), name))
      return c;
    if (auto found = c->FindItem(name))
      return found;
  }
  return nullptr;
}

bool DesktopMenuItem::Activate() {
  if (!enabled_)
    return false;
  // Noted before any handler runs, so RunPopup learns of the choice whichever handler takes it.
  DesktopMenuItemAccess::LastChosen() = weak_from_this();
  // The focused control of the frontmost window is asked first; if it handles the item's name,
  // MenuItemSelected is not raised.
  if (auto *window = DesktopWindow::Frontmost())
    if (auto focus = window->Focus(); focus && focus->HandleMenuItem(Name()))
      return true;
  if (MenuItemSelected)
    MenuItemSelected();
  return true;
}

std::shared_ptr<DesktopMenuItem> DesktopMenuItem::FindShortcut(unsigned keyval,
                                                               unsigned modifiers) const {
  unsigned key = gdk_keyval_to_lower(keyval);
  // Other modifier bits, such as Caps Lock, are dropped so that they do not spoil the match.
  unsigned mods = modifiers & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
  for (auto &c : children_) {
    if (!c->Enabled() || !c->Visible())
      continue;
    // A menu with children is searched but never matched by its own shortcut. A disabled or hidden
    // one was skipped above together with everything in it.
    if (!c->children_.empty()) {
      if (auto found = c->FindShortcut(keyval, modifiers))
        return found;
      continue;
    }
    guint k;
    GdkModifierType m;
    if (ParseShortcut(c->Shortcut(), k, m) && k == key && static_cast<unsigned>(m) == mods)
      return c;
  }
  return nullptr;
}

GtkWidget *DesktopMenuItem::ItemWidget() {
  return item_;
}

GtkWidget *DesktopMenuItem::SubmenuWidget() {
  // Made on first request, so an item that never holds children has no GTK menu.
  if (!submenu_) {
    submenu_ = gtk_menu_new();
    g_object_ref_sink(submenu_);
    g_signal_connect(submenu_, "show", G_CALLBACK(OnSubmenuShow), this);
    if (item_ && !IsSeparator())
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(item_), submenu_);
  }
  return submenu_;
}

void DesktopMenuItem::AttachChildWidget(size_t index) {
  GtkWidget *w = children_[index]->ItemWidget();
  if (GtkWidget *old = gtk_widget_get_parent(w))
    gtk_container_remove(GTK_CONTAINER(old), w);
  gtk_menu_shell_insert(GTK_MENU_SHELL(ChildShell()), w, static_cast<int>(index));
}

void DesktopMenuItem::DetachChildWidget(DesktopMenuItem &child) {
  GtkWidget *w = child.ItemWidget();
  if (GtkWidget *p = gtk_widget_get_parent(w))
    gtk_container_remove(GTK_CONTAINER(p), w);
}

namespace {

std::shared_ptr<DesktopMenuItem> FindByNameOrText(const DesktopMenuItem &menu,
                                                  const std::string &what) {
  // Names are tried through the whole tree before any text, so an item deep down with this name
  // wins over a top item with this text.
  if (auto byName = menu.FindItem(what))
    return byName;
  for (size_t i = 0; i < menu.Count(); ++i) {
    auto c = menu.ItemAt(i);
    // "&Open" can be asked for as "&Open" or as "Open".
    std::string plain = ReplaceAll(c->Text(), "&", "");
    if (c->Text() == what || plain == what)
      return c;
    if (auto found = FindByNameOrText(*c, what))
      return found;
  }
  return nullptr;
}

struct PopupState {
  bool done = false;
};

void OnSelectionDone(GtkMenuShell *, gpointer state) {
  static_cast<PopupState *>(state)->done = true;
}

} // namespace

static std::shared_ptr<DesktopMenuItem> RunPopup(DesktopMenuItem &menu, DesktopWindow *window,
                                                 int x, int y) {
  // Runs before the question is put together, so items the handler adds or hides are taken into
  // account.
  if (menu.MenuOpening)
    menu.MenuOpening();
  AskedQuestion q;
  q.Kind = AskedQuestion::Kinds::PopUpMenu;
  for (size_t i = 0; i < menu.Count(); ++i)
    if (menu.ItemAt(i)->Visible() && !menu.ItemAt(i)->IsSeparator())
      q.Buttons.push_back(ReplaceAll(menu.ItemAt(i)->Text(), "&", ""));
  // With a scripted answer no menu is shown: the item is looked up and activated here, and a
  // disabled one gives nullptr just as a cancel does.
  if (auto answer = ScriptedAnswers::Take(q)) {
    if (answer->Kind == ScriptedAnswers::Answer::Kinds::Cancel)
      return nullptr;
    if (answer->Kind != ScriptedAnswers::Answer::Kinds::MenuItem)
      throw UnsupportedOperationException("a contextual menu was answered with no menu item");
    auto item = FindByNameOrText(menu, answer->Text);
    if (!item)
      throw KeyNotFoundException("the contextual menu has no item \"" + answer->Text + "\"");
    return item->Activate() ? item : nullptr;
  }
  GtkWidget *shell = menu.SubmenuWidget();
  PopupState state;
  // Forgets earlier choices, so a popup closed without one does not return an old item.
  DesktopMenuItemAccess::LastChosen().reset();
  // The handler writes to state in this stack frame, so it is disconnected before the function
  // returns.
  gulong h = g_signal_connect(shell, "selection-done", G_CALLBACK(OnSelectionDone), &state);
  if (window) {
    // A rectangle of one pixel, with the same corner named for both sides, puts the menu's top
    // left corner at x, y in the layout's window.
    GdkRectangle r{x, y, 1, 1};
    GtkWidget *layout = window->RootLayout();
    gtk_menu_popup_at_rect(GTK_MENU(shell), gtk_widget_get_window(layout), &r,
                           GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
  } else {
    gtk_menu_popup_at_pointer(GTK_MENU(shell), nullptr);
  }
  // Visibility is checked as well, so the wait also ends when the menu is hidden, or never
  // appears, without a selection-done signal.
  gui_internal::RunNestedUntil([&] { return state.done || !gtk_widget_get_visible(shell); });
  // Activation follows the menu's closing within the same turn; let it run.
  for (int i = 0; i < 5 && g_main_context_pending(nullptr); ++i)
    g_main_context_iteration(nullptr, FALSE);
  g_signal_handler_disconnect(shell, h);
  auto chosen = DesktopMenuItemAccess::LastChosen().lock();
  // IsInside is also true for the menu itself, hence the separate test; an item chosen from some
  // other menu meanwhile is not returned.
  return chosen && chosen.get() != &menu && chosen->IsInside(menu) ? chosen : nullptr;
}

std::shared_ptr<DesktopMenuItem> DesktopMenuItem::PopUp() {
  return RunPopup(*this, nullptr, 0, 0);
}

std::shared_ptr<DesktopMenuItem> DesktopMenuItem::PopUp(DesktopWindow &window, int x, int y) {
  return RunPopup(*this, &window, x, y);
}

DesktopMenuBar::DesktopMenuBar() {
  bar_ = gtk_menu_bar_new();
  g_object_ref_sink(bar_);
  gtk_widget_show(bar_);
}

DesktopMenuBar::~DesktopMenuBar() {
  // The items leave first, while the bar their widgets sit in still exists.
  RemoveAll();
  if (GtkWidget *p = gtk_widget_get_parent(bar_))
    gtk_container_remove(GTK_CONTAINER(p), bar_);
  g_object_unref(bar_);
}

} // namespace platform
