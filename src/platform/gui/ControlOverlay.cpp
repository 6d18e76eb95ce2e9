#include "platform/gui/ControlOverlay.h"

#include "platform/gui/GtkInternal.h"

extern "C" {
typedef struct {
  GtkOverlay parent;
} ZsControlOverlay;
typedef struct {
  GtkOverlayClass parent_class;
} ZsControlOverlayClass;
}

G_DEFINE_TYPE(ZsControlOverlay, zs_control_overlay, GTK_TYPE_OVERLAY)

namespace platform::gui_internal {
namespace {

bool SameRect(const GtkAllocation &a, const GtkAllocation &b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct Check {
  GtkWidget *main;
  int width, height;
  bool unchanged = true;
};

// An overlaid child keeps its place when it fills the overlay (what every control's layout
// does), already has the overlay's size and its window is shown exactly when the child is
// (a page panel switches pages by showing and hiding them: that needs the full layout).
void CheckChild(GtkWidget *child, gpointer data) {
  auto *c = static_cast<Check *>(data);
  if (child == c->main || !c->unchanged)
    return;
  GdkWindow *window = gtk_widget_get_parent_window(child);
  const bool visible = gtk_widget_get_visible(child);
  if (!window || visible != static_cast<bool>(gdk_window_is_visible(window)) ||
      gtk_widget_get_halign(child) != GTK_ALIGN_FILL ||
      gtk_widget_get_valign(child) != GTK_ALIGN_FILL || gtk_widget_get_margin_start(child) ||
      gtk_widget_get_margin_end(child) || gtk_widget_get_margin_top(child) ||
      gtk_widget_get_margin_bottom(child)) {
    c->unchanged = false;
    return;
  }
  if (visible &&
      (gdk_window_get_width(window) != c->width || gdk_window_get_height(window) != c->height)) {
    c->unchanged = false;
  }
}

void AllocateAgain(GtkWidget *child, gpointer data) {
  auto *c = static_cast<Check *>(data);
  if (child == c->main || !gtk_widget_get_visible(child))
    return;
  // Its allocation is relative to its own window, which stays where it is.
  GtkAllocation same;
  gtk_widget_get_allocation(child, &same);
  gtk_widget_size_allocate(child, &same);
}

void SizeAllocate(GtkWidget *w, GtkAllocation *alloc) {
  Runtime::CallGuarded([&] {
    GtkAllocation old;
    gtk_widget_get_allocation(w, &old);
    Check check{gtk_bin_get_child(GTK_BIN(w)), alloc->width, alloc->height};
    if (gtk_widget_get_mapped(w) && SameRect(old, *alloc))
      gtk_container_forall(GTK_CONTAINER(w), CheckChild, &check);
    else
      check.unchanged = false;
    if (!check.unchanged) {
      GTK_WIDGET_CLASS(zs_control_overlay_parent_class)->size_allocate(w, alloc);
      return;
    }
    gtk_widget_set_allocation(w, alloc);
    if (check.main && gtk_widget_get_visible(check.main))
      gtk_widget_size_allocate(check.main, alloc);
    gtk_container_forall(GTK_CONTAINER(w), AllocateAgain, &check);
  });
}

// The layer's window takes input where its children's windows are, after every layout of the
// layer (showing or hiding a child lays it out again).
void ShapeLayerInput(GtkWidget *layer, GdkRectangle *, gpointer) {
  GdkWindow *window = gtk_widget_get_parent_window(layer);
  if (!window || window == gtk_widget_get_window(gtk_widget_get_toplevel(layer)))
    return;
  cairo_region_t *region = cairo_region_create();
  for (GList *l = gdk_window_peek_children(window); l; l = l->next) {
    auto *child = static_cast<GdkWindow *>(l->data);
    if (!gdk_window_is_visible(child))
      continue;
    cairo_rectangle_int_t r;
    gdk_window_get_position(child, &r.x, &r.y);
    r.width = gdk_window_get_width(child);
    r.height = gdk_window_get_height(child);
    cairo_region_union_rectangle(region, &r);
  }
  gdk_window_input_shape_combine_region(window, region, 0, 0);
  cairo_region_destroy(region);
}

} // namespace

GtkWidget *NewControlOverlay() {
  return GTK_WIDGET(g_object_new(zs_control_overlay_get_type(), nullptr));
}

void AddControlLayer(GtkWidget *overlay, GtkWidget *layer) {
  // Where the layer lets a press through, the control's own widget must take it: the control's
  // handlers sit on the overlay, which hears it on its way up from there. A widget that selects
  // no presses hands them to the window around the control, and the control never heard a press
  // or a double click beside its controls once the layer had been shaped (after its first
  // layout, or after any resize).
  if (GtkWidget *main = gtk_bin_get_child(GTK_BIN(overlay)))
    gtk_widget_add_events(main, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_POINTER_MOTION_MASK);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), layer);
  g_signal_connect_after(layer, "size-allocate", G_CALLBACK(ShapeLayerInput), nullptr);
}

} // namespace platform::gui_internal

static void zs_control_overlay_class_init(ZsControlOverlayClass *klass) {
  GTK_WIDGET_CLASS(klass)->size_allocate = platform::gui_internal::SizeAllocate;
}

static void zs_control_overlay_init(ZsControlOverlay *) {}
