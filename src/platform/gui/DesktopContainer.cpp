/*
 * Builds a container from two nested widgets: an anchor layout that holds the children and an
 * event box around it that paints the background. Children are added to the layout, while the
 * background setters store their value and let UpdateBackground restyle the box.
 */
#include "platform/gui/DesktopContainer.h"

#include <gtk/gtk.h>

#include <cstdio>

#include "platform/gui/AnchorLayout.h"

namespace platform {

namespace {

GtkWidget *WrapInBox(GtkWidget *layout) {
  GtkWidget *box = gtk_event_box_new();
  // Without a window of its own the box paints nothing, so what lies behind shows through.
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
  gtk_container_add(GTK_CONTAINER(box), layout);
  gtk_style_context_add_class(gtk_widget_get_style_context(box), "desktop-container");
  return box;
}

} // namespace

// The layout only keeps its owner's address here; it asks for the owner's geometry later.
DesktopContainer::DesktopContainer() : DesktopContainer(NewAnchorLayout(this)) {}

DesktopContainer::DesktopContainer(GtkWidget *layout)
    : DesktopUIControl(layout, WrapInBox(layout)) {}

DesktopContainer::~DesktopContainer() {
  if (css_)
    g_object_unref(css_);
}

GtkWidget *DesktopContainer::ChildContainer(int) {
  return NativeWidget();
}

void DesktopContainer::SetHasBackgroundColor(bool v) {
  hasBackgroundColor_ = v;
  UpdateBackground();
}

void DesktopContainer::SetBackgroundColor(const Color &c) {
  backgroundColor_ = c;
  UpdateBackground();
}

void DesktopContainer::UpdateBackground() {
  GtkWidget *box = OuterWidget();
  // The provider is made on first use and attached once; later calls just reload it.
  if (!css_) {
    css_ = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(box), GTK_STYLE_PROVIDER(css_),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
  std::string rule;
  if (hasBackgroundColor_) {
    char buf[120];
    std::snprintf(buf, sizeof buf, "* { background-color: rgba(%d,%d,%d,%.3f); }",
                  backgroundColor_.Red, backgroundColor_.Green, backgroundColor_.Blue,
                  backgroundColor_.Opacity());
    rule = buf;
  }
  // Loading replaces the provider's earlier content, so switching the background off also drops
  // the old colour.
  gtk_css_provider_load_from_data(css_, rule.c_str(), -1, nullptr);
  // Only a filled container needs a window of its own to paint on.
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), hasBackgroundColor_);
}

} // namespace platform
