#include "platform/gui/ShownTexts.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Picture.h"
#include "platform/gui/WindowShot.h"
#include "platform/sys/DesktopAppearance.h"

namespace platform::testing {
namespace {

Rect Intersect(const Rect &a, const Rect &b) {
  const int left = std::max(a.Left, b.Left), top = std::max(a.Top, b.Top);
  const int right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// area (in widget's coordinates) in the toplevel's, cut to what widget's parents let show.
Rect InToplevel(GtkWidget *widget, GtkWidget *top, const Rect &area) {
  int x = 0, y = 0;
  if (!gtk_widget_translate_coordinates(widget, top, area.Left, area.Top, &x, &y))
    return {};
  Rect shown{x, y, area.Width, area.Height};
  for (GtkWidget *w = widget; w && w != top; w = gtk_widget_get_parent(w)) {
    int wx = 0, wy = 0;
    if (!gtk_widget_translate_coordinates(w, top, 0, 0, &wx, &wy))
      return {};
    shown = Intersect(
        shown, Rect{wx, wy, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w)});
  }
  return shown;
}

// Where a layout's ink lies in widget's coordinates, from the layout's offsets: a label gives
// them relative to the window it draws on (which a widget without a window of its own shares with
// its parent), an entry relative to itself.
Rect InkArea(GtkWidget *widget, PangoLayout *layout, int offsetX, int offsetY) {
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  if (GTK_IS_LABEL(widget) && !gtk_widget_get_has_window(widget)) {
    GtkAllocation a;
    gtk_widget_get_allocation(widget, &a);
    offsetX -= a.x;
    offsetY -= a.y;
  }
  return {offsetX + ink.x, offsetY + ink.y, ink.width, ink.height};
}

struct Found {
  GtkWidget *widget;
  std::string text;
  Rect area; // in widget's coordinates
};

void Collect(GtkWidget *w, const std::set<GtkWidget *> &otherControls, std::vector<Found> &out) {
  if (!gtk_widget_is_drawable(w))
    return;
  auto blank = [](const std::string &s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
  };
  if (GTK_IS_LABEL(w)) {
    std::string text = gtk_label_get_text(GTK_LABEL(w));
    int x = 0, y = 0;
    gtk_label_get_layout_offsets(GTK_LABEL(w), &x, &y);
    if (!blank(text))
      out.push_back({w, text, InkArea(w, gtk_label_get_layout(GTK_LABEL(w)), x, y)});
    return;
  }
  if (GTK_IS_ENTRY(w)) {
    std::string text = gtk_entry_get_text(GTK_ENTRY(w));
    int x = 0, y = 0;
    gtk_entry_get_layout_offsets(GTK_ENTRY(w), &x, &y);
    if (!blank(text) && gtk_entry_get_visibility(GTK_ENTRY(w)))
      out.push_back({w, text, InkArea(w, gtk_entry_get_layout(GTK_ENTRY(w)), x, y)});
    return;
  }
  if (GTK_IS_TEXT_VIEW(w)) {
    GtkTextBuffer *buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(w));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    char *text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    std::string s = text;
    g_free(text);
    if (!blank(s))
      out.push_back(
          {w, s,
           Rect{0, 0, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w)}});
    return;
  }
  if (!GTK_IS_CONTAINER(w))
    return;
  struct Walk {
    const std::set<GtkWidget *> *others;
    std::vector<Found> *out;
  } walk{&otherControls, &out};
  gtk_container_forall(
      GTK_CONTAINER(w),
      [](GtkWidget *child, gpointer data) {
        auto *walk = static_cast<Walk *>(data);
        if (!walk->others->count(child))
          Collect(child, *walk->others, *walk->out);
      },
      &walk);
}

// The widgets from the toplevel down to w.
std::vector<GtkWidget *> Path(GtkWidget *w) {
  std::vector<GtkWidget *> path;
  for (; w; w = gtk_widget_get_parent(w))
    path.insert(path.begin(), w);
  return path;
}

// Whether a is drawn after (over) b: at their first parent in common, the child that holds a
// comes later among its children than the one that holds b (the order they are drawn in).
bool DrawnOver(GtkWidget *a, GtkWidget *b) {
  const auto pa = Path(a), pb = Path(b);
  size_t i = 0;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i])
    ++i;
  if (i == 0 || i >= pa.size() || i >= pb.size())
    return false; // one holds the other, or they are in different windows
  struct Order {
    GtkWidget *a, *b;
    int seen = 0, aAt = -1, bAt = -1;
  } order{pa[i], pb[i]};
  gtk_container_forall(
      GTK_CONTAINER(pa[i - 1]),
      [](GtkWidget *child, gpointer data) {
        auto *o = static_cast<Order *>(data);
        if (child == o->a)
          o->aAt = o->seen;
        if (child == o->b)
          o->bAt = o->seen;
        ++o->seen;
      },
      &order);
  return order.aAt > order.bAt && order.bAt >= 0;
}

// The pixels of area (in the toplevel's coordinates) as the display shows them.
std::shared_ptr<Picture> ScreenArea(GtkWidget *top, const Rect &area) {
  GdkWindow *win = gtk_widget_get_window(top);
  if (!win)
    return nullptr;
  gdk_display_sync(gdk_window_get_display(win));
  GdkPixbuf *pixels = gdk_pixbuf_get_from_window(win, area.Left, area.Top, area.Width, area.Height);
  if (!pixels)
    return nullptr;
  auto pic = std::make_shared<Picture>(area.Width, area.Height);
  cairo_t *cr = cairo_create(pic->Surface());
  gdk_cairo_set_source_pixbuf(cr, pixels, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(pic->Surface());
  cairo_surface_mark_dirty(pic->Surface());
  g_object_unref(pixels);
  return pic;
}

} // namespace

std::vector<ShownText> ShownTexts(DesktopWindow &window) {
  std::vector<ShownText> texts;
  // A window shown a moment ago may still wait for its layout: drawn before it, its controls
  // would stand at no place yet.
  if (GtkWidget *top = window.NativeWindow(); top && gtk_widget_get_mapped(top))
    gtk_container_check_resize(GTK_CONTAINER(top));
  auto shot = WindowShot(window);
  if (!shot)
    return texts;
  GtkWidget *top = window.NativeWindow();
  std::set<GtkWidget *> outers;
  for (const auto &c : window.Controls())
    outers.insert(c->OuterWidget());
  const Rect whole{0, 0, shot->Width(), shot->Height()};
  // Where each shown control lies, for finding the texts another control covers.
  std::vector<std::pair<GtkWidget *, Rect>> placed;
  for (const auto &c : window.Controls()) {
    GtkWidget *w = c->OuterWidget();
    if (gtk_widget_is_drawable(w))
      placed.push_back({w, InToplevel(w, top,
                                      Rect{0, 0, gtk_widget_get_allocated_width(w),
                                           gtk_widget_get_allocated_height(w)})});
  }
  auto covered = [&](GtkWidget *text, const Rect &area) {
    const int x = area.Left + area.Width / 2, y = area.Top + area.Height / 2;
    for (const auto &[w, r] : placed)
      if (r.Contains(x, y) && DrawnOver(w, text))
        return true;
    return false;
  };
  for (const auto &c : window.Controls()) {
    // What lies in another control's widget is that control's text.
    std::vector<Found> found;
    Collect(c->OuterWidget(), outers, found);
    for (const auto &f : found) {
      const Rect area = Intersect(InToplevel(f.widget, top, f.area), whole);
      if (area.Width < 2 || area.Height < 2 || covered(f.widget, area))
        continue;
      std::map<uint32_t, int> counts;
      for (int y = area.Top; y < area.Bottom(); ++y)
        for (int x = area.Left; x < area.Right(); ++x)
          ++counts[shot->PixelAt(x, y).ToInteger() & 0xFFFFFF];
      // Nothing of the text in the drawing: it is drawn on a window of its own (a list's
      // headings), which only the screen shows.
      if (counts.size() == 1)
        if (auto screen = ScreenArea(top, area)) {
          counts.clear();
          for (int y = 0; y < screen->Height(); ++y)
            for (int x = 0; x < screen->Width(); ++x)
              ++counts[screen->PixelAt(x, y).ToInteger() & 0xFFFFFF];
        }
      uint32_t most = 0;
      int mostCount = -1;
      for (const auto &[colour, count] : counts)
        if (count > mostCount) {
          most = colour;
          mostCount = count;
        }
      ShownText t;
      t.control = c.get();
      t.text = f.text;
      t.area = area;
      t.enabled = gtk_widget_is_sensitive(f.widget);
      t.ground = Color::FromInteger(most);
      t.ink = t.ground;
      for (const auto &[colour, count] : counts) {
        const double r = ContrastRatio(Color::FromInteger(colour), t.ground);
        if (r > t.contrast) {
          t.contrast = r;
          t.ink = Color::FromInteger(colour);
        }
      }
      texts.push_back(t);
    }
  }
  return texts;
}

} // namespace platform::testing
