#pragma once
// Menu items, menus and menu bars are one tree of DesktopMenuItem: a menu is an item with
// children. An item whose Text is "-" is a separator. Items are found by Name, one level
// (Child) or through the whole subtree (FindItem).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/GuiTypes.h"

namespace platform {

class DesktopWindow;
class Picture;

class DesktopMenuItem : public std::enable_shared_from_this<DesktopMenuItem> {
public:
  explicit DesktopMenuItem(std::string text = {}, std::any tag = {});
  virtual ~DesktopMenuItem();
  DesktopMenuItem(const DesktopMenuItem &) = delete;
  DesktopMenuItem &operator=(const DesktopMenuItem &) = delete;

  const std::string &Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string &Text() const { return text_; }
  void SetText(std::string text); // "&" marks the mnemonic, as in the framework
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Checked() const { return checked_; } // the check mark is the program's to set
  void SetChecked(bool checked);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Shortcut as text: "Ctrl+S", "Ctrl+Shift+Z", "F5", or a bare key ("S" = Ctrl+S as the
  // framework's menu shortcuts are command-key based). Empty: none.
  const std::string &Shortcut() const { return shortcut_; }
  void SetShortcut(std::string shortcut);
  // When true the framework enables the item as its menu opens while it has a handler; the
  // program reads the flag (nothing here changes Enabled by it).
  bool AutoEnabled() const { return autoEnabled_; }
  void SetAutoEnabled(bool v) { autoEnabled_ = v; }
  // A picture shown at the start of the item, at 16 points high.
  std::shared_ptr<Picture> Icon() const { return icon_; }
  void SetIcon(std::shared_ptr<Picture> icon);
  const std::any &Tag() const { return tag_; }
  void SetTag(std::any tag) { tag_ = std::move(tag); }
  bool IsSeparator() const { return text_ == "-"; }

  // Children.
  size_t Count() const { return children_.size(); }
  std::shared_ptr<DesktopMenuItem> ItemAt(size_t index) const; // OutOfBoundsException
  void AddMenu(const std::shared_ptr<DesktopMenuItem> &item);
  void Append(const std::shared_ptr<DesktopMenuItem> &item) { AddMenu(item); }
  void Insert(size_t index, const std::shared_ptr<DesktopMenuItem> &item); // index <= Count()
  void Remove(size_t index);
  void Remove(const std::shared_ptr<DesktopMenuItem> &item); // not a child: nothing happens
  void RemoveAll();
  int IndexOf(const std::shared_ptr<DesktopMenuItem> &item) const;          // -1 when not a child
  std::shared_ptr<DesktopMenuItem> Child(const std::string &name) const;    // this level only
  std::shared_ptr<DesktopMenuItem> FindItem(const std::string &name) const; // whole subtree
  std::shared_ptr<DesktopMenuItem> Parent() const { return parent_.lock(); }
  // Whether this item is menu or lies in its subtree, however each menu is held (on the stack
  // too, where Parent has no owner to hand out).
  bool IsInside(const DesktopMenuItem &menu) const;

  // Shows the children as a contextual menu at the pointer (or at x, y of window) and waits
  // for the choice; returns the chosen item (its MenuItemSelected has run) or nullptr.
  // Answered by ScriptedAnswers::QueueMenuItem when an answer is queued.
  std::shared_ptr<DesktopMenuItem> PopUp();
  std::shared_ptr<DesktopMenuItem> PopUp(DesktopWindow &window, int x, int y);

  // Runs the item as if chosen: MenuItemSelected (when enabled); returns whether it ran.
  bool Activate();

  // true: handled. Without a handler a choice does nothing.
  std::function<bool()> MenuItemSelected;
  // Raised on a menu before it opens, so the program can enable and check its items.
  std::function<void()> MenuOpening;

  // Finds an enabled item in the subtree whose shortcut matches a key press (keyval and GDK
  // modifier bits); nullptr when none.
  std::shared_ptr<DesktopMenuItem> FindShortcut(unsigned keyval, unsigned modifiers) const;

  // Internal: the toolkit side.
  GtkWidget *ItemWidget();    // the GtkMenuItem that shows this item in its parent's menu
  GtkWidget *SubmenuWidget(); // the GtkMenu of the children (made on first use)

protected:
  // The menu shell the children's widgets go into.
  virtual GtkWidget *ChildShell() { return SubmenuWidget(); }
  std::vector<std::shared_ptr<DesktopMenuItem>> children_;

private:
  void BuildItemWidget();
  void UpdateItemWidget();
  void ApplyIcon();
  GtkWidget *LabelWidget() const;
  void AttachChildWidget(size_t index);
  void DetachChildWidget(DesktopMenuItem &child);
  std::string name_, text_, shortcut_;
  std::any tag_;
  bool enabled_ = true, checked_ = false, visible_ = true, autoEnabled_ = true;
  std::shared_ptr<Picture> icon_;
  std::weak_ptr<DesktopMenuItem> parent_;
  // The menu this item is in however that menu is held (a menu built on the stack has no
  // shared owner, so parent_ is empty for its items); cleared as the item leaves it or the menu
  // goes.
  DesktopMenuItem *holder_ = nullptr;
  GtkWidget *item_ = nullptr;
  GtkWidget *submenu_ = nullptr;
  bool syncing_ = false;
  friend class DesktopMenuItemAccess;
};

// The bar of a window: its children are the top-level menus.
class DesktopMenuBar : public DesktopMenuItem {
public:
  DesktopMenuBar();
  ~DesktopMenuBar() override;
  GtkWidget *BarWidget() const { return bar_; }

protected:
  GtkWidget *ChildShell() override { return bar_; }

private:
  GtkWidget *bar_ = nullptr;
};

} // namespace platform
