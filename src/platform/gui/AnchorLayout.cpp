#include "platform/gui/AnchorLayout.h"

#include <algorithm>
#include <vector>

#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

Rect AnchoredRect(const Rect &design, int designW, int designH, int w, int h,
                  const AnchorLocks &locks) {
  Rect r = design;
  int dx = w - designW, dy = h - designH;
  if (locks.Right) {
    if (locks.Left)
      r.Width += dx;
    else
      r.Left += dx;
  }
  if (locks.Bottom) {
    if (locks.Top)
      r.Height += dy;
    else
      r.Top += dy;
  }
  return r;
}

namespace {

struct Child {
  GtkWidget *widget;
  DesktopUIControl *control; // nullptr for a widget added with gtk_container_add
};

struct LayoutData {
  std::vector<Child> children;
  DesktopUIControl *owner = nullptr;
  int designW = 0, designH = 0;
  bool allocated = false;
  // The owner's size at the last allocation and the layout's place in the owner: a page the
  // toolkit does not lay out (hidden, or not yet again after a resize) still measures what its
  // owner has become since.
  int ownerW = 0, ownerH = 0, offX = 0, offY = 0;
  bool offsetKnown = false;
  std::function<bool()> onAllocated;
};

} // namespace
} // namespace platform

extern "C" {
typedef struct {
  GtkContainer parent;
  platform::LayoutData *data;
} ZsAnchorLayout;
typedef struct {
  GtkContainerClass parent_class;
} ZsAnchorLayoutClass;
}

G_DEFINE_TYPE(ZsAnchorLayout, zs_anchor_layout, GTK_TYPE_CONTAINER)

namespace platform {
namespace {

LayoutData *Data(GtkWidget *w) {
  return reinterpret_cast<ZsAnchorLayout *>(w)->data;
}

// A control draws inside its own rectangle, as the framework's controls do. The toolkit's
// buttons reach a few pixels past theirs with a faint shadow, and the toolkit repaints a child
// wherever that reach meets a change: a list refilled under a toolbar redrew the toolbar's
// button and the segments below the list each time, for pixels the list covers. Set after the
// child's own allocation, which computes the wider area afresh each time.
void ClipToAllocation(GtkWidget *w, GdkRectangle *, gpointer) {
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  gtk_widget_set_clip(w, &a);
}

void AdoptChild(GtkWidget *layout, GtkWidget *widget) {
  g_signal_connect_after(widget, "size-allocate", G_CALLBACK(ClipToAllocation), nullptr);
  gtk_widget_set_parent(widget, layout);
}

void LayoutAdd(GtkContainer *container, GtkWidget *widget) {
  Data(GTK_WIDGET(container))->children.push_back({widget, nullptr});
  AdoptChild(GTK_WIDGET(container), widget);
}

void LayoutRemove(GtkContainer *container, GtkWidget *widget) {
  auto &kids = Data(GTK_WIDGET(container))->children;
  auto it =
      std::find_if(kids.begin(), kids.end(), [&](const Child &c) { return c.widget == widget; });
  if (it == kids.end())
    return;
  bool wasVisible = gtk_widget_get_visible(widget);
  kids.erase(it);
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(ClipToAllocation),
                                       nullptr);
  gtk_widget_unparent(widget);
  if (wasVisible)
    gtk_widget_queue_resize(GTK_WIDGET(container));
  AnchorLayoutUpdateFocusOrder(GTK_WIDGET(container));
}

void LayoutForall(GtkContainer *container, gboolean, GtkCallback callback, gpointer data) {
  // A copy: the callback may remove children (destroy does).
  auto kids = Data(GTK_WIDGET(container))->children;
  for (auto &c : kids)
    callback(c.widget, data);
}

GType LayoutChildType(GtkContainer *) {
  return GTK_TYPE_WIDGET;
}

void LayoutPreferredWidth(GtkWidget *w, gint *minimum, gint *natural) {
  *minimum = 0;
  *natural = std::max(0, Data(w)->designW);
}

void LayoutPreferredHeight(GtkWidget *w, gint *minimum, gint *natural) {
  *minimum = 0;
  *natural = std::max(0, Data(w)->designH);
}

// A child's size: its rectangle, but at least the minimum the toolkit needs to draw it. The
// minimum of the second dimension is asked for the size the first one gets, which is what the
// toolkit's own allocation asks next and finds answered; asking for the minimum at the minimum
// and at the natural width as well measures a text, a pop-up's row, twice more for nothing.
void AtLeastMinimum(GtkWidget *child, int &width, int &height) {
  int min = 0, nat = 0;
  if (gtk_widget_get_request_mode(child) == GTK_SIZE_REQUEST_WIDTH_FOR_HEIGHT) {
    gtk_widget_get_preferred_height(child, &min, &nat);
    height = std::max(height, min);
    gtk_widget_get_preferred_width_for_height(child, height, &min, &nat);
    width = std::max(width, min);
  } else {
    gtk_widget_get_preferred_width(child, &min, &nat);
    width = std::max(width, min);
    gtk_widget_get_preferred_height_for_width(child, width, &min, &nat);
    height = std::max(height, min);
  }
}

void AllocateChildren(LayoutData *d, const GtkAllocation *alloc) {
  auto kids = d->children;
  for (auto &c : kids) {
    if (!gtk_widget_get_visible(c.widget))
      continue;
    Rect r;
    if (c.control) {
      r = c.control->LayoutRect(alloc->width, alloc->height);
    } else {
      GtkRequisition min, nat;
      gtk_widget_get_preferred_size(c.widget, &min, &nat);
      r = {0, 0, nat.width, nat.height};
    }
    // A control squeezed to nothing is not shown (the toolkit cannot draw it smaller than its
    // minimum); one that is merely small gets at least the minimum the toolkit needs.
    bool shows = r.Width > 0 && r.Height > 0;
    gtk_widget_set_child_visible(c.widget, shows);
    if (!shows)
      continue;
    if (c.control)
      c.control->LayingOut(r.Width, r.Height);
    GtkAllocation ca{alloc->x + r.Left, alloc->y + r.Top, r.Width, r.Height};
    AtLeastMinimum(c.widget, ca.width, ca.height);
    gtk_widget_size_allocate(c.widget, &ca);
  }
}

void LayoutSizeAllocate(GtkWidget *w, GtkAllocation *alloc) {
  Runtime::CallGuarded([&] {
    gtk_widget_set_allocation(w, alloc);
    LayoutData *d = Data(w);
    d->allocated = true;
    if (d->owner) {
      // The owner's rectangle in this same allocation: against its container's allocation (the
      // sizes the controls report may still be those before a resize at this point).
      Rect owner = d->owner->Bounds();
      GtkWidget *outer = d->owner->OuterWidget();
      for (GtkWidget *p = gtk_widget_get_parent(outer); p; p = gtk_widget_get_parent(p))
        if (IsAnchorLayout(p)) {
          owner = d->owner->LayoutRect(gtk_widget_get_allocated_width(p),
                                       gtk_widget_get_allocated_height(p));
          break;
        }
      d->ownerW = std::max(0, owner.Width);
      d->ownerH = std::max(0, owner.Height);
      d->offsetKnown =
          gtk_widget_translate_coordinates(w, outer, 0, 0, &d->offX, &d->offY) != FALSE;
    }
    AllocateChildren(d, alloc);
    if (d->onAllocated && d->onAllocated())
      AllocateChildren(d, alloc);
  });
}

// The toolkit's own container drawing clips the drawing to each child in turn only to find most
// of them outside the frame's changed area; a window of many controls spent a tenth of its frame
// on that. The test here is the toolkit's own, on rectangles.
gboolean LayoutDraw(GtkWidget *w, cairo_t *cr) {
  GdkRectangle changed;
  if (!gdk_cairo_get_clip_rectangle(cr, &changed))
    return FALSE;
  GtkAllocation own;
  gtk_widget_get_allocation(w, &own);
  for (const Child &c : Data(w)->children) {
    GtkAllocation area;
    gtk_widget_get_clip(c.widget, &area);
    area.x -= own.x;
    area.y -= own.y;
    if (gdk_rectangle_intersect(&area, &changed, nullptr))
      gtk_container_propagate_draw(GTK_CONTAINER(w), c.widget, cr);
  }
  return FALSE;
}

} // namespace
} // namespace platform

static void zs_anchor_layout_finalize(GObject *obj) {
  delete reinterpret_cast<ZsAnchorLayout *>(obj)->data;
  G_OBJECT_CLASS(zs_anchor_layout_parent_class)->finalize(obj);
}

static void zs_anchor_layout_class_init(ZsAnchorLayoutClass *klass) {
  G_OBJECT_CLASS(klass)->finalize = zs_anchor_layout_finalize;
  GtkWidgetClass *wc = GTK_WIDGET_CLASS(klass);
  wc->get_preferred_width = platform::LayoutPreferredWidth;
  wc->get_preferred_height = platform::LayoutPreferredHeight;
  wc->size_allocate = platform::LayoutSizeAllocate;
  wc->draw = platform::LayoutDraw;
  GtkContainerClass *cc = GTK_CONTAINER_CLASS(klass);
  cc->add = platform::LayoutAdd;
  cc->remove = platform::LayoutRemove;
  cc->forall = platform::LayoutForall;
  cc->child_type = platform::LayoutChildType;
  gtk_container_class_handle_border_width(cc);
}

static void zs_anchor_layout_init(ZsAnchorLayout *self) {
  self->data = new platform::LayoutData();
  gtk_widget_set_has_window(GTK_WIDGET(self), FALSE);
}

namespace platform {

GtkWidget *NewAnchorLayout(DesktopUIControl *owner) {
  gui_internal::EnsureStyle();
  GtkWidget *w = GTK_WIDGET(g_object_new(zs_anchor_layout_get_type(), nullptr));
  Data(w)->owner = owner;
  gtk_widget_show(w);
  return w;
}

bool IsAnchorLayout(GtkWidget *widget) {
  return widget && G_TYPE_CHECK_INSTANCE_TYPE(widget, zs_anchor_layout_get_type());
}

void AnchorLayoutSize(GtkWidget *layout, int &w, int &h) {
  LayoutData *d = Data(layout);
  if (!d->owner) {
    // A window's root: the window's own size (see DesktopWindow::Width).
    w = d->designW;
    h = d->designH;
  } else if (d->allocated) {
    w = gtk_widget_get_allocated_width(layout) + d->owner->Width() - d->ownerW;
    h = gtk_widget_get_allocated_height(layout) + d->owner->Height() - d->ownerH;
  } else {
    w = d->owner->Width();
    h = d->owner->Height();
  }
}

void AnchorLayoutOrigin(GtkWidget *layout, int &x, int &y) {
  LayoutData *d = Data(layout);
  x = y = 0;
  if (!d->owner)
    return;
  // Window coordinates are those of the window's root layout.
  x = d->owner->Left();
  y = d->owner->Top();
  if (d->allocated && d->offsetKnown) {
    x += d->offX;
    y += d->offY;
  }
}

void SetAnchorLayoutDesignSize(GtkWidget *layout, int w, int h) {
  LayoutData *d = Data(layout);
  if (d->designW == w && d->designH == h)
    return;
  d->designW = w;
  d->designH = h;
  // A size the layout has already (a window reading back the size the window system gave it)
  // asks for nothing.
  if (d->allocated && gtk_widget_get_allocated_width(layout) == w &&
      gtk_widget_get_allocated_height(layout) == h)
    return;
  gtk_widget_queue_resize(layout);
}

void SetAnchorLayoutAllocated(GtkWidget *layout, std::function<bool()> allocated) {
  Data(layout)->onAllocated = std::move(allocated);
}

void AnchorLayoutAdd(GtkWidget *layout, DesktopUIControl *control) {
  GtkWidget *outer = control->OuterWidget();
  Data(layout)->children.push_back({outer, control});
  AdoptChild(layout, outer);
  gtk_widget_queue_resize(layout);
  AnchorLayoutUpdateFocusOrder(layout);
}

// The toolkit's focus chain is the one way to give a container its own Tab order; it is
// deprecated in GTK 3 only in favour of GTK 4's different model.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void AnchorLayoutUpdateFocusOrder(GtkWidget *layout) {
  std::vector<Child> kids = Data(layout)->children;
  std::stable_sort(kids.begin(), kids.end(), [](const Child &a, const Child &b) {
    int ta = a.control ? a.control->TabIndex() : 0, tb = b.control ? b.control->TabIndex() : 0;
    return ta < tb;
  });
  GList *chain = nullptr;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    chain = g_list_prepend(chain, it->widget);
  if (chain)
    gtk_container_set_focus_chain(GTK_CONTAINER(layout), chain);
  else
    gtk_container_unset_focus_chain(GTK_CONTAINER(layout));
  g_list_free(chain);
}
#pragma GCC diagnostic pop

void AnchorLayoutRemove(GtkWidget *layout, DesktopUIControl *control) {
  GtkWidget *outer = control->OuterWidget();
  if (gtk_widget_get_parent(outer) == layout)
    gtk_container_remove(GTK_CONTAINER(layout), outer);
}

} // namespace platform
