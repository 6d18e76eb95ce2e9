/*
 * Keeps a list of toolkit radio buttons and the index of the selected one in step. A click,
 * PressItem() and SetSelectedIndex() all change the button first; its toggled signal then reaches
 * HandleToggled(), which updates selected_ and raises SelectionChanged. Adding and removing items
 * set syncing_ while the toolkit's group changes, so that a toggle in that stretch is not taken
 * for a choice.
 */
#include "platform/gui/RadioGroup.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {

void OnToggled(GtkToggleButton *button, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<RadioGroup *>(self)->HandleToggled(GTK_WIDGET(button)); });
}

} // namespace

RadioGroup::RadioGroup() : DesktopUIControl(gtk_box_new(GTK_ORIENTATION_VERTICAL, 2)) {
  gtk_box_set_homogeneous(GTK_BOX(NativeWidget()), TRUE);
}

RadioGroup::~RadioGroup() {
  // The handlers carry a plain pointer to this group, so they go before the buttons can emit
  // anything during the rest of the teardown.
  for (GtkWidget *button : buttons_)
    g_signal_handlers_disconnect_by_data(button, this);
}

void RadioGroup::CheckIndex(int index) const {
  if (index < 0 || index >= ItemCount())
    throw OutOfBoundsException("Item index " + std::to_string(index) + " is out of range.");
}

void RadioGroup::AddItem(const std::string &caption) {
  // Joining the front button's group is enough: the toolkit shares one group among its members.
  GtkWidget *button = buttons_.empty() ? gtk_radio_button_new_with_label(nullptr, caption.c_str())
                                       : gtk_radio_button_new_with_label_from_widget(
                                             GTK_RADIO_BUTTON(buttons_.front()), caption.c_str());
  gtk_widget_set_can_focus(button, FALSE);
  buttons_.push_back(button);
  syncing_ = true;
  // The toolkit selects the first button of a group; later ones join unselected.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), buttons_.size() == 1);
  syncing_ = false;
  if (buttons_.size() == 1)
    selected_ = 0;
  g_signal_connect(button, "toggled", G_CALLBACK(OnToggled), this);
  gtk_box_pack_start(GTK_BOX(NativeWidget()), button, TRUE, TRUE, 0);
  gtk_widget_show(button);
}

void RadioGroup::RemoveItemAt(int index) {
  CheckIndex(index);
  GtkWidget *button = buttons_[static_cast<size_t>(index)];
  g_signal_handlers_disconnect_by_data(button, this);
  // The list drops the button before it is destroyed, so ItemCount() and the indexes below already
  // describe the remaining items.
  buttons_.erase(buttons_.begin() + index);
  syncing_ = true;
  gtk_widget_destroy(button);
  syncing_ = false;
  if (buttons_.empty()) {
    selected_ = -1;
    return;
  }
  if (index == selected_) {
    // The selection moves to the first item, as a group always has one selected.
    SetSelectedIndex(0);
    selected_ = 0;
  } else if (index < selected_) {
    // The same item stays selected and only its index moves, so nothing is reported: with item 2
    // selected, removing item 0 leaves selected_ at 1.
    --selected_;
  }
}

void RadioGroup::RemoveAllItems() {
  // Going from the end keeps the remaining indexes valid. With item 1 of three selected, removing
  // it moves the selection to item 0 and reports that before the list is empty.
  while (!buttons_.empty())
    RemoveItemAt(ItemCount() - 1);
}

std::string RadioGroup::ItemCaptionAt(int index) const {
  CheckIndex(index);
  const char *text = gtk_button_get_label(GTK_BUTTON(buttons_[static_cast<size_t>(index)]));
  return text ? text : "";
}

void RadioGroup::SetItemCaptionAt(int index, const std::string &caption) {
  CheckIndex(index);
  gtk_button_set_label(GTK_BUTTON(buttons_[static_cast<size_t>(index)]), caption.c_str());
}

bool RadioGroup::ItemEnabledAt(int index) const {
  CheckIndex(index);
  return gtk_widget_get_sensitive(buttons_[static_cast<size_t>(index)]);
}

void RadioGroup::SetItemEnabledAt(int index, bool enabled) {
  CheckIndex(index);
  gtk_widget_set_sensitive(buttons_[static_cast<size_t>(index)], enabled);
}

void RadioGroup::SetSelectedIndex(int index) {
  CheckIndex(index);
  // Works on a disabled item too; only PressItem() checks for that.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(buttons_[static_cast<size_t>(index)]), TRUE);
}

void RadioGroup::PressItem(int index) {
  CheckIndex(index);
  GtkWidget *button = buttons_[static_cast<size_t>(index)];
  if (!Enabled() || !gtk_widget_get_sensitive(button))
    return;
  gtk_button_clicked(GTK_BUTTON(button));
}

void RadioGroup::SetHorizontal(bool v) {
  horizontal_ = v;
  gtk_orientable_set_orientation(GTK_ORIENTABLE(NativeWidget()),
                                 v ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL);
}

void RadioGroup::HandleToggled(GtkWidget *button) {
  if (syncing_ || !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button)))
    return; // the button that lost the selection reports nothing
  auto found = std::find(buttons_.begin(), buttons_.end(), button);
  if (found == buttons_.end())
    return;
  int index = static_cast<int>(found - buttons_.begin());
  if (index == selected_)
    return;
  // Stored before the callback runs, so SelectedIndex() already gives the new item there.
  selected_ = index;
  if (SelectionChanged)
    SelectionChanged(index);
}

} // namespace platform
