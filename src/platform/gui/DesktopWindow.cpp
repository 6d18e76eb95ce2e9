#include "platform/gui/DesktopWindow.h"

#include <gdk/gdkx.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/AnchorLayout.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/PushButton.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {

std::vector<std::shared_ptr<DesktopWindow>> &OpenWindows() {
  static std::vector<std::shared_ptr<DesktopWindow>> list;
  return list;
}

DesktopWindow *Self(gpointer p) {
  return static_cast<DesktopWindow *>(p);
}

gboolean OnDelete(GtkWidget *, GdkEvent *, gpointer self) {
  Runtime::CallGuarded([&] { Self(self)->Close(); });
  return TRUE; // the window object decides; the toolkit never destroys it on its own
}

gboolean OnConfigure(GtkWidget *, GdkEventConfigure *, gpointer self) {
  Runtime::CallGuarded([&] { Self(self)->HandleConfigure(); });
  return FALSE;
}

void OnSetFocus(GtkWindow *, GtkWidget *focus, gpointer self) {
  Runtime::CallGuarded([&] { Self(self)->ControlFocusChanged(focus); });
}

gboolean OnKeyPress(GtkWidget *, GdkEventKey *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>([&] { return Self(self)->HandleKeyPress(ev); }, FALSE);
}

gboolean OnKeyPressAfter(GtkWidget *, GdkEventKey *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *w = Self(self);
        gui_internal::ModifierScope scope(ev->state, ev->keyval);
        if (ev->keyval == GDK_KEY_Escape) {
          if (auto b = w->CancelButton(); b && b->Enabled() && b->Visible()) {
            b->Press();
            return TRUE;
          }
        }
        if (ev->keyval == GDK_KEY_Return || ev->keyval == GDK_KEY_KP_Enter ||
            ev->keyval == GDK_KEY_ISO_Enter) {
          if (auto b = w->DefaultButton(); b && b->Enabled() && b->Visible()) {
            b->Press();
            return TRUE;
          }
        }
        if (w->KeyDown) {
          std::string key = gui_internal::KeyText(ev);
          if (!key.empty() && w->KeyDown(key))
            return TRUE;
        }
        return FALSE;
      },
      FALSE);
}

// The server has mapped the window: a window manager has framed it by now.
gboolean OnMapped(GtkWidget *, GdkEvent *, gpointer self) {
  Runtime::CallGuarded([&] { Self(self)->HandleMapped(); });
  return FALSE;
}

// A modal window shut away by the window manager's minimise takes with it the windows it blocks
// (a manager iconifies a window's transients with it), and a desktop without a task bar then
// leaves nothing to click that could bring them back: a window minimised while a modal window
// over it (or it itself) waits for an answer is restored at once, with the modal window in front.
gboolean OnWindowState(GtkWidget *widget, GdkEventWindowState *ev, gpointer) {
  if (!(ev->changed_mask & GDK_WINDOW_STATE_ICONIFIED) ||
      !(ev->new_window_state & GDK_WINDOW_STATE_ICONIFIED))
    return FALSE;
  Runtime::CallGuarded([&] {
    GtkWindow *modal = nullptr;
    GList *tops = gtk_window_list_toplevels();
    for (GList *l = tops; l && !modal; l = l->next) {
      GtkWindow *t = GTK_WINDOW(l->data);
      if (!gtk_widget_get_visible(GTK_WIDGET(t)) || !gtk_window_get_modal(t))
        continue;
      for (GtkWindow *p = t; p && !modal; p = gtk_window_get_transient_for(p))
        if (GTK_WIDGET(p) == widget)
          modal = t;
    }
    g_list_free(tops);
    if (!modal)
      return;
    for (GtkWindow *p = modal; p; p = gtk_window_get_transient_for(p))
      gtk_window_deiconify(p);
    gtk_window_present(modal);
  });
  return FALSE;
}

// The window manager activates a toolbar window for a press on its title bar but not for one
// inside it: a press inside one that is not active asks for the focus itself, with the press's
// time. It watches every press of the program as the toolkit hands it to a control, touching no
// control's own handling of it (a gesture of the window's would take part in the controls' own
// recognising of clicks and selections).
gboolean FocusForPress(GSignalInvocationHint *, guint count, const GValue *params, gpointer) {
  Runtime::CallGuarded([&] {
    if (count < 2)
      return;
    auto *widget = static_cast<GtkWidget *>(g_value_get_object(&params[0]));
    auto *ev = static_cast<GdkEvent *>(g_value_get_boxed(&params[1]));
    GtkWidget *top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
    if (!top || !GTK_IS_WINDOW(top))
      return;
    GtkWindow *w = GTK_WINDOW(top);
    if (gtk_window_get_type_hint(w) != GDK_WINDOW_TYPE_HINT_TOOLBAR || gtk_window_is_active(w) ||
        !gtk_window_get_accept_focus(w))
      return;
    gtk_window_present_with_time(w, ev ? gdk_event_get_time(ev) : GDK_CURRENT_TIME);
  });
  return TRUE; // stays for the next press
}

void WatchPressesForFocus() {
  static const bool watching = [] {
    g_signal_add_emission_hook(g_signal_lookup("button-press-event", GTK_TYPE_WIDGET), 0,
                               FocusForPress, nullptr, nullptr);
    return true;
  }();
  (void)watching;
}

GdkWindowTypeHint TypeHintOf(DesktopWindow::Types t) {
  using T = DesktopWindow::Types;
  switch (t) {
  case T::Floating:
  case T::GlobalFloating:
    return GDK_WINDOW_TYPE_HINT_UTILITY;
  case T::MovableModal:
  case T::ModalDialog:
  case T::Sheet:
  case T::ModelessDialog:
    return GDK_WINDOW_TYPE_HINT_DIALOG;
  default:
    return GDK_WINDOW_TYPE_HINT_NORMAL;
  }
}

// Openbox reads neither the functions nor the decorations of the hints for minimising: it frames
// every dialog and normal window with its theme's full set of buttons and offers minimise to
// each. A toolbar window is the one kind it frames with a title and a close box alone; it
// focuses one as it maps, but not for a press inside it (see FocusForPress).
bool ManagerFramesEveryWindowAlike(GtkWidget *window) {
  GdkScreen *screen = gtk_widget_get_screen(window);
  if (!screen || !GDK_IS_X11_SCREEN(screen))
    return false;
  const char *name = gdk_x11_screen_get_window_manager_name(screen);
  return name && g_ascii_strcasecmp(name, "Openbox") == 0;
}

void OnRealize(GtkWidget *, gpointer self) {
  Runtime::CallGuarded([&] { Self(self)->ApplyWindowFunctions(); });
}

void OnActiveChanged(GObject *, GParamSpec *, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *w = Self(self);
    if (gtk_window_is_active(GTK_WINDOW(w->NativeWindow()))) {
      // The window list is front to back: an activated window comes first, as a shown one does.
      auto &list = OpenWindows();
      auto it = std::find_if(list.begin(), list.end(),
                             [w](const std::shared_ptr<DesktopWindow> &o) { return o.get() == w; });
      if (it != list.end())
        std::rotate(list.begin(), it, it + 1);
      if (w->Activated)
        w->Activated();
    } else if (w->Deactivated) {
      w->Deactivated();
    }
  });
}

gboolean OnLayoutDraw(GtkWidget *widget, cairo_t *cr, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *w = Self(self);
    if (!w->HasBackgroundColor())
      return;
    const Color &c = w->BackgroundColor();
    cairo_set_source_rgba(cr, c.RedF(), c.GreenF(), c.BlueF(), c.Opacity());
    cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(widget),
                    gtk_widget_get_allocated_height(widget));
    cairo_fill(cr);
  });
  return FALSE;
}

} // namespace

DesktopWindow::DesktopWindow() {
  gui_internal::EnsureStyle();
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_object_ref(window_);
  gui_internal::EnsureStyle();
  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window_), box_);
  gtk_widget_show(box_);
  layout_ = NewAnchorLayout(nullptr);
  g_object_ref(layout_);
  gtk_box_pack_end(GTK_BOX(box_), layout_, TRUE, TRUE, 0);
  SetAnchorLayoutDesignSize(layout_, width_, height_);
  gtk_window_set_default_size(GTK_WINDOW(window_), width_, height_);
  gtk_widget_set_size_request(layout_, minWidth_, minHeight_);

  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(OnConfigure), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(OnMapped), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(OnWindowState), this);
  // The window's size events run inside the layout's allocation, before anything of the new
  // size is drawn: what their handlers move shows in the same frame.
  SetAnchorLayoutAllocated(layout_, [this] { return HandleLayoutAllocated(); });
  g_signal_connect(window_, "set-focus", G_CALLBACK(OnSetFocus), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect_after(window_, "key-press-event", G_CALLBACK(OnKeyPressAfter), this);
  g_signal_connect(window_, "notify::is-active", G_CALLBACK(OnActiveChanged), this);
  g_signal_connect(layout_, "draw", G_CALLBACK(OnLayoutDraw), this);
  WatchPressesForFocus();
  gui_internal::WatchVisibility(window_);
  // After the toolkit's own realize, which sets its idea of the functions for a window that
  // cannot be closed.
  g_signal_connect_after(window_, "realize", G_CALLBACK(OnRealize), this);
}

DesktopWindow::~DesktopWindow() {
  Runtime::RemoveSource(dragEndPoll_);
  // No events from a window being taken apart.
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(layout_, this);
  SetAnchorLayoutAllocated(layout_, nullptr);
  // Controls may outlive the window (others hold them): they leave it intact.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    (*it)->Detach();
  controls_.clear();
  if (menuBar_ && gtk_widget_get_parent(menuBar_->BarWidget()) == box_)
    gtk_container_remove(GTK_CONTAINER(box_), menuBar_->BarWidget());
  gtk_widget_destroy(window_);
  g_object_unref(layout_);
  g_object_unref(window_);
}

// Properties ----------------------------------------------------------------------------------

void DesktopWindow::SetTitle(std::string title) {
  title_ = std::move(title);
  gtk_window_set_title(GTK_WINDOW(window_), title_.c_str());
}

int DesktopWindow::Left() const {
  return left_;
}
int DesktopWindow::Top() const {
  return top_;
}

// The size asked for last, or the one the window got since: a resize the window system has not
// carried out yet already counts, so code that sets a size and reads it back sees its own.
int DesktopWindow::Width() const {
  return width_;
}
int DesktopWindow::Height() const {
  return height_;
}

void DesktopWindow::SetLeft(int left) {
  SetBounds(left, Top(), Width(), Height());
}
void DesktopWindow::SetTop(int top) {
  SetBounds(Left(), top, Width(), Height());
}
// A new size alone gives the window no place of its own: its placement still decides.
void DesktopWindow::SetWidth(int width) {
  const bool positioned = positioned_;
  SetBounds(Left(), Top(), width, Height());
  positioned_ = positioned;
}
void DesktopWindow::SetHeight(int height) {
  const bool positioned = positioned_;
  SetBounds(Left(), Top(), Width(), height);
  positioned_ = positioned;
}

void DesktopWindow::SetBounds(int left, int top, int width, int height) {
  width = std::max(width, minWidth_);
  height = std::max(height, minHeight_);
  if (maxWidth_ > 0)
    width = std::min(width, maxWidth_);
  if (maxHeight_ > 0)
    height = std::min(height, maxHeight_);
  bool moved = left != Left() || top != Top();
  left_ = left;
  top_ = top;
  positioned_ = true;
  width_ = width;
  height_ = height;
  SetAnchorLayoutDesignSize(layout_, width, height);
  int barH = 0;
  if (menuBar_ && gtk_widget_get_visible(menuBar_->BarWidget())) {
    int minH, natH;
    gtk_widget_get_preferred_height(menuBar_->BarWidget(), &minH, &natH);
    barH = natH;
  }
  gtk_window_set_default_size(GTK_WINDOW(window_), width, height + barH);
  if (gtk_widget_get_realized(window_)) {
    gtk_window_resize(GTK_WINDOW(window_), width, height + barH);
    if (moved)
      gtk_window_move(GTK_WINDOW(window_), left, top);
  }
}

void DesktopWindow::SetMinimumWidth(int w) {
  minWidth_ = std::max(0, w);
  ApplyGeometryHints();
}

void DesktopWindow::SetMinimumHeight(int h) {
  minHeight_ = std::max(0, h);
  ApplyGeometryHints();
}

void DesktopWindow::SetMaximumWidth(int w) {
  maxWidth_ = std::max(0, w);
  ApplyGeometryHints();
}

void DesktopWindow::SetMaximumHeight(int h) {
  maxHeight_ = std::max(0, h);
  ApplyGeometryHints();
}

void DesktopWindow::ApplyGeometryHints() {
  gtk_widget_set_size_request(layout_, minWidth_, minHeight_);
  GdkGeometry g{};
  int mask = 0;
  if (maxWidth_ > 0 || maxHeight_ > 0) {
    g.max_width = maxWidth_ > 0 ? maxWidth_ : G_MAXSHORT;
    g.max_height = maxHeight_ > 0 ? maxHeight_ : G_MAXSHORT;
    mask |= GDK_HINT_MAX_SIZE;
  }
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &g,
                                static_cast<GdkWindowHints>(mask));
}

void DesktopWindow::SetResizeable(bool r) {
  resizeable_ = r;
  gtk_window_set_resizable(GTK_WINDOW(window_), r);
  ApplyWindowFunctions();
}

void DesktopWindow::SetVisible(bool v) {
  if (v)
    Show();
  else
    Hide();
}

void DesktopWindow::SetType(Types t) {
  type_ = t;
  GtkWindow *w = GTK_WINDOW(window_);
  switch (t) {
  case Types::Floating:
  case Types::GlobalFloating:
    gtk_window_set_type_hint(w, TypeHintOf(t));
    gtk_window_set_keep_above(w, TRUE);
    break;
  case Types::PlainBox:
  case Types::ShadowedBox:
  case Types::Rounded:
    gtk_window_set_decorated(w, FALSE);
    break;
  case Types::MovableModal:
  case Types::ModalDialog:
  case Types::Sheet:
  case Types::ModelessDialog:
    gtk_window_set_type_hint(w, TypeHintOf(t));
    break;
  case Types::Document:
    gtk_window_set_type_hint(w, TypeHintOf(t));
    gtk_window_set_decorated(w, TRUE);
    gtk_window_set_keep_above(w, FALSE);
    break;
  }
  ApplyWindowFunctions();
}

void DesktopWindow::SetHasBackgroundColor(bool v) {
  hasBackgroundColor_ = v;
  gtk_widget_queue_draw(layout_);
}

void DesktopWindow::SetBackgroundColor(const Color &c) {
  backgroundColor_ = c;
  gtk_widget_queue_draw(layout_);
}

void DesktopWindow::SetHasCloseButton(bool v) {
  hasCloseButton_ = v;
  gtk_window_set_deletable(GTK_WINDOW(window_), v);
  ApplyWindowFunctions();
}

void DesktopWindow::SetHasMinimizeButton(bool v) {
  hasMinimizeButton_ = v;
  ApplyWindowFunctions();
}

void DesktopWindow::SetHasMaximizeButton(bool v) {
  hasMaximizeButton_ = v;
  ApplyWindowFunctions();
}

void DesktopWindow::SetFullScreen(bool v) {
  fullScreen_ = v;
  // Before the window shows, the toolkit keeps this as the state it maps with.
  if (v)
    gtk_window_fullscreen(GTK_WINDOW(window_));
  else
    gtk_window_unfullscreen(GTK_WINDOW(window_));
}

void DesktopWindow::ApplyWindowFunctions() {
  GtkWindow *w = GTK_WINDOW(window_);
  const bool decorated = gtk_window_get_decorated(w);
  // The window manager reads the kind again when it changes on a shown window (one shown
  // before it is made modal over another).
  if (decorated) {
    const bool closeBoxOnly =
        hasCloseButton_ && !hasMinimizeButton_ && !(hasMaximizeButton_ && resizeable_);
    const bool asToolbar = closeBoxOnly && ManagerFramesEveryWindowAlike(window_);
    const GdkWindowTypeHint hint = asToolbar ? GDK_WINDOW_TYPE_HINT_TOOLBAR : TypeHintOf(type_);
    if (gtk_window_get_type_hint(w) != hint)
      gtk_window_set_type_hint(w, hint);
  }
  GdkWindow *gw = gtk_widget_get_window(window_);
  if (!gw)
    return; // applied on realize
  // The window manager offers only the functions listed, and draws only the buttons listed (a
  // manager may read either): together they take the title-bar buttons away. A fixed size also
  // takes maximising away, as the window could not grow.
  int f = GDK_FUNC_MOVE;
  int d = GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU;
  if (resizeable_) {
    f |= GDK_FUNC_RESIZE;
    d |= GDK_DECOR_RESIZEH;
  }
  if (hasMinimizeButton_) {
    f |= GDK_FUNC_MINIMIZE;
    d |= GDK_DECOR_MINIMIZE;
  }
  if (hasMaximizeButton_ && resizeable_) {
    f |= GDK_FUNC_MAXIMIZE;
    d |= GDK_DECOR_MAXIMIZE;
  }
  if (hasCloseButton_)
    f |= GDK_FUNC_CLOSE;
  gdk_window_set_functions(gw, static_cast<GdkWMFunction>(f));
  // A window without a frame keeps none (the toolkit has asked for that already).
  if (decorated)
    gdk_window_set_decorations(gw, static_cast<GdkWMDecoration>(d));
}

namespace {
GdkMonitor *MainMonitor(GdkDisplay *display);

bool PlacesItself(GtkWindow *w) {
  // A pop-up is put at a point of its parent by whoever opens it.
  return gtk_window_get_type_hint(w) == GDK_WINDOW_TYPE_HINT_POPUP_MENU;
}

GdkRectangle WorkAreaOf(GdkMonitor *monitor) {
  GdkRectangle area{};
  if (monitor)
    gdk_monitor_get_workarea(monitor, &area);
  return area;
}
} // namespace

void DesktopWindow::PlaceForShow() {
  if (gtk_widget_get_realized(window_))
    return; // placed once, when first shown; later the user's position stays
  GtkWindow *parent = gtk_window_get_transient_for(GTK_WINDOW(window_));
  GdkWindow *parentGdk = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
  GdkDisplay *display = gtk_widget_get_display(window_);
  const bool explicitPlace = placement_ == Placements::Default && positioned_;
  // A window that does not fit the screen it opens on is made as large as the screen's work
  // area and goes inside it, where its title bar and close box can be reached; one that fits
  // keeps its size.
  GdkMonitor *monitor = nullptr;
  if (explicitPlace)
    monitor = gdk_display_get_monitor_at_point(display, left_, top_);
  else if (placement_ != Placements::MainScreen && parentGdk)
    monitor = gdk_display_get_monitor_at_window(display, parentGdk);
  if (!monitor)
    monitor = MainMonitor(display);
  const GdkRectangle work = WorkAreaOf(monitor);
  const bool fits = work.width > 0 && !PlacesItself(GTK_WINDOW(window_));
  int w = width_, h = height_;
  gtk_window_get_default_size(GTK_WINDOW(window_), &w, &h); // the content plus the menu bar
  if (fits && (w > work.width || h > work.height)) {
    const bool positioned = positioned_;
    const int bar = h - height_;
    SetBounds(left_, top_, std::min(width_, work.width), std::min(height_, work.height - bar));
    positioned_ = positioned;
    gtk_window_get_default_size(GTK_WINDOW(window_), &w, &h);
  }
  auto keepInside = [&] {
    if (!fits)
      return;
    left_ = std::max(work.x, std::min(left_, work.x + work.width - w));
    top_ = std::max(work.y, std::min(top_, work.y + work.height - h));
  };
  if (explicitPlace) {
    keepInside();
    gtk_window_move(GTK_WINDOW(window_), left_, top_);
    return;
  }
  GdkRectangle area{};
  // A window placed by default that was given no place goes where the framework puts it, over
  // its parent or on the main screen: left to the window manager it opened in the top-left
  // corner.
  const bool overParent =
      placement_ == Placements::ParentWindow || placement_ == Placements::Default;
  if (overParent && parentGdk) {
    gtk_window_get_position(parent, &area.x, &area.y);
    gtk_window_get_size(parent, &area.width, &area.height);
  } else {
    area = work;
    if (area.width <= 0)
      return;
  }
  left_ = area.x + (area.width - w) / 2;
  top_ = area.y + (area.height - h) / 2;
  keepInside();
  positioned_ = true;
  gtk_window_move(GTK_WINDOW(window_), left_, top_);
}

// The frame a window manager puts around the window is known once it has framed it: a frame
// that reaches past the work area (a window as large as the area, or placed at its edge) is
// moved inside, and made smaller where it is larger than the area. False while the window has
// no frame yet.
bool DesktopWindow::KeepFrameInWorkArea() {
  GdkWindow *gw = gtk_widget_get_window(window_);
  if (!gw || fullScreen_ || PlacesItself(GTK_WINDOW(window_)))
    return true;
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gw, &frame);
  int cx = 0, cy = 0;
  gdk_window_get_origin(gw, &cx, &cy);
  if (frame.x == cx && frame.y == cy && frame.width == gdk_window_get_width(gw))
    return false; // not framed (yet)
  const GdkRectangle work =
      WorkAreaOf(gdk_display_get_monitor_at_window(gtk_widget_get_display(window_), gw));
  if (work.width <= 0 || frame.width <= 0)
    return true;
  const int fw = std::min(frame.width, work.width), fh = std::min(frame.height, work.height);
  const int fx = std::max(work.x, std::min(frame.x, work.x + work.width - fw));
  const int fy = std::max(work.y, std::min(frame.y, work.y + work.height - fh));
  if (fx == frame.x && fy == frame.y && fw == frame.width && fh == frame.height)
    return true;
  if (fw != frame.width || fh != frame.height) {
    int cw = 0, ch = 0;
    gtk_window_get_size(GTK_WINDOW(window_), &cw, &ch);
    gtk_window_resize(GTK_WINDOW(window_), std::max(1, cw - (frame.width - fw)),
                      std::max(1, ch - (frame.height - fh)));
  }
  // The frame's top-left corner is the window's position.
  gtk_window_move(GTK_WINDOW(window_), fx, fy);
  return true;
}

// Showing and closing -------------------------------------------------------------------------

void DesktopWindow::RaiseOpeningOnce() {
  if (openedOnce_)
    return;
  openedOnce_ = true;
  // Controls open before their window, as in the framework.
  auto controls = controls_;
  for (auto &c : controls)
    c->RaiseOpening();
  if (Opening)
    Opening();
}

void DesktopWindow::Show() {
  closed_ = false;
  if (!openedOnce_) {
    // The Opening handlers may decide the window is not to be seen after all.
    hiddenWhileOpening_ = false;
    openingNow_ = true;
    RaiseOpeningOnce();
    openingNow_ = false;
    if (closed_)
      return;
    if (hiddenWhileOpening_) {
      open_ = true;
      if (auto self = weak_from_this().lock()) {
        auto &list = OpenWindows();
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
        list.insert(list.begin(), self);
      }
      return;
    }
  }
  PlaceForShow();
  gtk_widget_show(window_);
  gtk_window_present(GTK_WINDOW(window_));
  visible_ = true;
  open_ = true;
  if (auto self = weak_from_this().lock()) {
    auto &list = OpenWindows();
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    list.insert(list.begin(), self);
  }
}

DesktopWindow *DesktopWindow::Frontmost() {
  DesktopWindow *first = nullptr;
  for (auto &w : OpenWindows()) {
    if (!w->Visible())
      continue;
    if (gtk_window_is_active(GTK_WINDOW(w->window_)))
      return w.get();
    if (!first)
      first = w.get();
  }
  return first;
}

void DesktopWindow::ShowModal() {
  DesktopWindow *parent = nullptr;
  for (auto &w : OpenWindows())
    if (w.get() != this && w->Visible() &&
        (gtk_window_is_active(GTK_WINDOW(w->window_)) || !parent))
      parent = w.get();
  if (parent)
    ShowModal(*parent);
  else {
    gtk_window_set_modal(GTK_WINDOW(window_), TRUE);
    auto keep = weak_from_this().lock();
    ++modalDepth_;
    Show();
    gui_internal::RunNestedUntil([&] { return !visible_; });
    --modalDepth_;
    gtk_window_set_modal(GTK_WINDOW(window_), FALSE);
  }
}

void DesktopWindow::ShowModal(DesktopWindow &parent) {
  // The parent comes to the front first, so that the modal window, kept above it, is above every
  // window it blocks. A floating window (kept above the others) would still cover it, even after
  // a click on it that it does not take: the modal window then stands on that one, which keeps
  // its transient windows above itself.
  parent.BringToFront();
  DesktopWindow *over = &parent;
  for (auto &w : OpenWindows())
    if (w.get() != this && w->Visible() &&
        (w->type_ == Types::Floating || w->type_ == Types::GlobalFloating))
      over = w.get();
  if (over != &parent)
    over->BringToFront();
  gtk_window_set_transient_for(GTK_WINDOW(window_), GTK_WINDOW(over->window_));
  ApplyWindowFunctions();
  gtk_window_set_modal(GTK_WINDOW(window_), TRUE);
  auto keep = weak_from_this().lock();
  ++modalDepth_;
  Show();
  gui_internal::RunNestedUntil([&] { return !visible_; });
  --modalDepth_;
  gtk_window_set_modal(GTK_WINDOW(window_), FALSE);
  gtk_window_set_transient_for(GTK_WINDOW(window_), nullptr);
  ApplyWindowFunctions();
}

void DesktopWindow::ShowModalWithoutWaiting(DesktopWindow &parent) {
  gtk_window_set_transient_for(GTK_WINDOW(window_), GTK_WINDOW(parent.window_));
  ApplyWindowFunctions();
  // Modal until it is hidden or closed: the toolkit ends the grab then.
  gtk_window_set_modal(GTK_WINDOW(window_), TRUE);
  Show();
}

void DesktopWindow::Hide() {
  if (openingNow_)
    hiddenWhileOpening_ = true;
  gtk_widget_hide(window_);
  visible_ = false;
}

bool DesktopWindow::Close() {
  if (closing_ || closed_)
    return closed_;
  auto keep = weak_from_this().lock();
  closing_ = true;
  struct Reset {
    bool &flag;
    ~Reset() { flag = false; }
  } reset{closing_};
  if (Closing && Closing())
    return false;
  auto controls = controls_;
  for (auto &c : controls)
    c->RaiseClosing();
  Hide();
  open_ = false;
  closed_ = true;
  auto &list = OpenWindows();
  list.erase(
      std::remove_if(list.begin(), list.end(),
                     [this](const std::shared_ptr<DesktopWindow> &w) { return w.get() == this; }),
      list.end());
  if (Closed)
    Closed();
  return true;
}

void DesktopWindow::BringToFront() {
  if (visible_)
    gtk_window_present(GTK_WINDOW(window_));
}

namespace {
GdkMonitor *MainMonitor(GdkDisplay *display) {
  GdkMonitor *monitor = gdk_display_get_primary_monitor(display);
  return monitor ? monitor : gdk_display_get_monitor(display, 0);
}
} // namespace

Rect DesktopWindow::MainScreenArea() {
  GdkDisplay *display = gdk_display_get_default();
  GdkMonitor *monitor = display ? MainMonitor(display) : nullptr;
  if (!monitor)
    return {};
  GdkRectangle r{};
  gdk_monitor_get_workarea(monitor, &r);
  return {r.x, r.y, r.width, r.height};
}

std::vector<std::shared_ptr<DesktopWindow>> DesktopWindow::Windows() {
  return OpenWindows();
}
size_t DesktopWindow::WindowCount() {
  return OpenWindows().size();
}

// Controls ------------------------------------------------------------------------------------

void DesktopWindow::AddControl(const std::shared_ptr<DesktopUIControl> &control,
                               const std::shared_ptr<DesktopUIControl> &parent, int panelIndex) {
  if (!control)
    throw NilObjectException("AddControl: no control");
  GtkWidget *container = layout_;
  if (parent) {
    if (std::find(controls_.begin(), controls_.end(), parent) == controls_.end())
      throw InvalidArgumentException("AddControl: the parent control is not in this window");
    container = parent->ChildContainer(panelIndex);
    if (!container)
      throw InvalidArgumentException("AddControl: " + parent->ClassName() +
                                     " holds no controls at page " + std::to_string(panelIndex));
  }
  auto self = weak_from_this().lock();
  control->AttachTo(*this, self, parent, panelIndex, container);
  controls_.push_back(control);
  control->AddedToWindow(*this);
  if (openedOnce_)
    control->RaiseOpening();
}

void DesktopWindow::RemoveControl(const std::shared_ptr<DesktopUIControl> &control) {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it == controls_.end())
    return;
  // Children inside it go too.
  std::vector<std::shared_ptr<DesktopUIControl>> gone{control};
  for (auto &c : controls_)
    for (auto p = c->Parent(); p; p = p->Parent())
      if (p == control) {
        gone.push_back(c);
        break;
      }
  for (auto g = gone.rbegin(); g != gone.rend(); ++g) {
    (*g)->Detach();
    controls_.erase(std::remove(controls_.begin(), controls_.end(), *g), controls_.end());
  }
}

std::shared_ptr<DesktopUIControl> DesktopWindow::ControlAt(size_t index) const {
  if (index >= controls_.size())
    throw OutOfBoundsException("ControlAt: index " + std::to_string(index) + " of " +
                               std::to_string(controls_.size()));
  return controls_[index];
}

std::shared_ptr<DesktopUIControl> DesktopWindow::FindControl(const std::string &name) const {
  for (auto &c : controls_)
    if (EqualsCI(c->Name(), name))
      return c;
  return nullptr;
}

std::shared_ptr<DesktopUIControl> DesktopWindow::FindControl(const std::string &name,
                                                             int index) const {
  for (auto &c : controls_)
    if (c->Index() == index && EqualsCI(c->Name(), name))
      return c;
  return nullptr;
}

namespace {
std::shared_ptr<DesktopUIControl>
ControlHolding(const std::vector<std::shared_ptr<DesktopUIControl>> &controls, GtkWidget *w) {
  if (!w)
    return nullptr;
  // Nested controls come after their containers: the last match is the innermost.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    GtkWidget *outer = (*it)->OuterWidget();
    if (w == outer || gtk_widget_is_ancestor(w, outer))
      return *it;
  }
  return nullptr;
}
} // namespace

std::shared_ptr<DesktopUIControl> DesktopWindow::Focus() const {
  return ControlHolding(controls_, gtk_window_get_focus(GTK_WINDOW(window_)));
}

void DesktopWindow::SetFocus() {
  gtk_window_set_focus(GTK_WINDOW(window_), nullptr);
}

void DesktopWindow::ControlFocusChanged(GtkWidget *newFocus) {
  auto now = ControlHolding(controls_, newFocus);
  auto before = focus_.lock();
  if (now == before)
    return;
  focus_ = now;
  if (before && before->LostFocus)
    before->LostFocus();
  if (now && now->GotFocus)
    now->GotFocus();
}

std::shared_ptr<PushButton> DesktopWindow::DefaultButton() const {
  for (auto &c : controls_)
    if (auto b = std::dynamic_pointer_cast<PushButton>(c); b && b->Default())
      return b;
  return nullptr;
}

std::shared_ptr<PushButton> DesktopWindow::CancelButton() const {
  for (auto &c : controls_)
    if (auto b = std::dynamic_pointer_cast<PushButton>(c); b && b->Cancel())
      return b;
  return nullptr;
}

// Menus and keys ------------------------------------------------------------------------------

void DesktopWindow::SetMenuBar(const std::shared_ptr<DesktopMenuBar> &bar) {
  if (menuBar_ == bar)
    return;
  if (menuBar_ && gtk_widget_get_parent(menuBar_->BarWidget()) == box_)
    gtk_container_remove(GTK_CONTAINER(box_), menuBar_->BarWidget());
  menuBar_ = bar;
  if (bar) {
    GtkWidget *w = bar->BarWidget();
    // One bar shows in one window at a time: it follows the window that set it last.
    if (GtkWidget *old = gtk_widget_get_parent(w))
      gtk_container_remove(GTK_CONTAINER(old), w);
    gtk_box_pack_start(GTK_BOX(box_), w, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(box_), w, 0);
    gtk_widget_show(w);
  }
  SetBounds(Left(), Top(), width_, height_);
}

bool DesktopWindow::HandleKeyPress(void *event) {
  auto *ev = static_cast<GdkEventKey *>(event);
  if (!menuBar_)
    return false;
  unsigned mods = ev->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
  if (auto item = menuBar_->FindShortcut(ev->keyval, mods)) {
    gui_internal::ModifierScope scope(ev->state, ev->keyval);
    item->Activate();
    return true;
  }
  return false;
}

// The frame may come a little after the window shows (the window manager's configure that
// follows it tells); a window no window manager frames is left after a few of them.
void DesktopWindow::HandleMapped() {
  if (!frameChecked_ && framesAwaited_ == 0)
    framesAwaited_ = 20;
  CheckFrame();
}

void DesktopWindow::CheckFrame() {
  if (frameChecked_ || framesAwaited_ == 0)
    return;
  if (--framesAwaited_ == 0 || KeepFrameInWorkArea())
    frameChecked_ = true;
}

void DesktopWindow::HandleConfigure() {
  ReadGeometry(true);
  CheckFrame();
}

// Every resize request of a control ends in the root layout's allocation; the position can only
// have changed with a configure event, or be known first once the window is mapped.
bool DesktopWindow::HandleLayoutAllocated() {
  return ReadGeometry(positionStale_);
}

bool DesktopWindow::ReadGeometry(bool position) {
  bool resized = false;
  const bool mapped = gtk_widget_get_mapped(window_);
  int x = left_, y = top_;
  if (position && mapped)
    gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
  if (gtk_widget_get_visible(window_) && gtk_widget_get_realized(layout_)) {
    int w = gtk_widget_get_allocated_width(layout_);
    int h = gtk_widget_get_allocated_height(layout_);
    if (w > 1 && h > 1 && (w != lastW_ || h != lastH_)) {
      bool first = lastW_ == 0;
      lastW_ = w;
      lastH_ = h;
      width_ = w;
      height_ = h;
      SetAnchorLayoutDesignSize(layout_, w, h);
      if (!first) {
        SizeChanged();
        resized = true;
      }
    }
  }
  if (!position)
    return resized;
  positionStale_ = !mapped;
  if (mapped && (x != lastX_ || y != lastY_)) {
    bool first = !placed_;
    placed_ = true;
    lastX_ = x;
    lastY_ = y;
    left_ = x;
    top_ = y;
    if (!first && Moved)
      Moved();
  }
  return resized;
}

// The window system tells no end of a size drag: the drag lasts while a pointer button is held.
void DesktopWindow::SizeChanged() {
  if (!dragEndPoll_ && !PointerButtonHeld()) {
    if (Resized)
      Resized();
    return;
  }
  if (Resizing)
    Resizing();
  if (dragEndPoll_)
    return;
  std::weak_ptr<DesktopWindow> weak = weak_from_this();
  dragEndPoll_ = Runtime::TimeoutAdd(50, [weak] {
    auto self = weak.lock();
    if (!self)
      return false;
    if (self->PointerButtonHeld())
      return true;
    self->dragEndPoll_ = 0;
    if (self->Resized && !self->closed_)
      self->Resized();
    return false;
  });
}

bool DesktopWindow::PointerButtonHeld() const {
  GdkWindow *native = gtk_widget_get_window(window_);
  if (!native)
    return false;
  GdkSeat *seat = gdk_display_get_default_seat(gdk_window_get_display(native));
  GdkDevice *pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer)
    return false;
  GdkModifierType mask{};
  gdk_window_get_device_position(native, pointer, nullptr, nullptr, &mask);
  return (mask & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK)) != 0;
}

GtkWindow *gui_internal::DialogParentWindow(DesktopWindow *parent) {
  if (!parent)
    parent = DesktopWindow::Frontmost();
  if (!parent)
    return nullptr;
  parent->BringToFront();
  return GTK_WINDOW(parent->NativeWindow());
}

} // namespace platform
