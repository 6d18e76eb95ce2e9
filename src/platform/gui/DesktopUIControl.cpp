/*
 * Joins a program-side control to its GTK widgets: toolkit signals become handler calls, and
 * program calls become widget state. Geometry is kept as a design rectangle plus the parent's size
 * when it was set, and the current rectangle is worked out from those and the parent's size now.
 * Callers see window coordinates, while the design rectangle of an attached control is relative to
 * its container. AttachTo and Detach convert between the two, so a control can be given bounds
 * before it has a window and keeps its place after leaving one.
 */
#include "platform/gui/DesktopUIControl.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/AnchorLayout.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/Picture.h"

namespace platform {

using gui_internal::ModifierScope;

namespace {

// GTK reports a double click as two plain presses plus an extra double-press event. The type test
// drops the extra one, so a double click gives two MouseDown calls, not three.
gboolean OnButtonPress(GtkWidget *w, GdkEventButton *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *c = static_cast<DesktopUIControl *>(self);
        if (ev->type != GDK_BUTTON_PRESS || ev->button != 1)
          return FALSE;
        double x, y;
        // The event may come from a child GdkWindow with its own origin, so the point is first
        // converted to the coordinates of w.
        if (!gui_internal::EventPointIn(w, ev->window, ev->x, ev->y, x, y))
          return FALSE;
        ModifierScope scope(ev->state);
        return c->HandleMouseDown(static_cast<int>(x), static_cast<int>(y));
      },
      FALSE);
}

} // namespace

// Reaches the private mouse-capture flag from the toolkit callbacks.
class DesktopUIControlAccess {
public:
  static bool &Captured(DesktopUIControl &c) { return c.mouseCaptured_; }
  static bool KeyReaches(const DesktopUIControl &c, const std::string &key) {
    return c.KeyReachesHandlers(key);
  }
};

namespace {

// MouseUp follows only a press that MouseDown claimed by returning true.
gboolean OnButtonRelease(GtkWidget *w, GdkEventButton *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *c = static_cast<DesktopUIControl *>(self);
        if (ev->button != 1 || !DesktopUIControlAccess::Captured(*c))
          return FALSE;
        // The capture ends before the point is converted, so a failed conversion cannot leave the
        // control captured after the button is up.
        DesktopUIControlAccess::Captured(*c) = false;
        double x, y;
        if (!gui_internal::EventPointIn(w, ev->window, ev->x, ev->y, x, y))
          return FALSE;
        ModifierScope scope(ev->state);
        if (c->MouseUp)
          c->MouseUp(static_cast<int>(x), static_cast<int>(y));
        return TRUE;
      },
      FALSE);
}

// MouseMove is for movement outside a claimed press. The result is FALSE on every path, so the
// widget's own motion handling still runs.
gboolean OnMotion(GtkWidget *w, GdkEventMotion *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *c = static_cast<DesktopUIControl *>(self);
        double x, y;
        if (!gui_internal::EventPointIn(w, ev->window, ev->x, ev->y, x, y))
          return FALSE;
        ModifierScope scope(ev->state);
        if (DesktopUIControlAccess::Captured(*c))
          return FALSE; // drags are the kind's own (Canvas.MouseDrag)
        if (c->MouseMove)
          c->MouseMove(static_cast<int>(x), static_cast<int>(y));
        return FALSE;
      },
      FALSE);
}

// Serves both the enter and the leave signal and tells them apart by the event type.
gboolean OnCrossing(GtkWidget *, GdkEventCrossing *ev, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *c = static_cast<DesktopUIControl *>(self);
    // An inferior crossing is between the widget's window and one of its child windows. The
    // pointer is still inside the control, so neither handler should run.
    if (ev->detail == GDK_NOTIFY_INFERIOR)
      return;
    if (ev->type == GDK_ENTER_NOTIFY) {
      if (c->MouseEnter)
        c->MouseEnter();
    } else if (c->MouseExit) {
      c->MouseExit();
    }
  });
  return FALSE;
}

// Returning TRUE stops the key from reaching the widget, so a handler that returns true swallows
// it, and one that returns false leaves it to GTK. Keys without text, or refused by
// KeyReachesHandlers, go straight on to the toolkit.
gboolean OnKeyPress(GtkWidget *, GdkEventKey *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *c = static_cast<DesktopUIControl *>(self);
        if (!c->KeyDown)
          return FALSE;
        std::string key = gui_internal::KeyText(ev);
        if (key.empty() || !DesktopUIControlAccess::KeyReaches(*c, key))
          return FALSE;
        ModifierScope scope(ev->state, ev->keyval);
        return c->KeyDown(key) ? TRUE : FALSE;
      },
      FALSE);
}

// Uses the same filter as the press, but KeyUp has no say in what follows: the release goes on to
// the widget.
gboolean OnKeyRelease(GtkWidget *, GdkEventKey *ev, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *c = static_cast<DesktopUIControl *>(self);
    if (!c->KeyUp)
      return;
    std::string key = gui_internal::KeyText(ev);
    if (key.empty() || !DesktopUIControlAccess::KeyReaches(*c, key))
      return;
    ModifierScope scope(ev->state, ev->keyval);
    c->KeyUp(key);
  });
  return FALSE;
}

} // namespace

// widget is the part that takes keys; outer is the frame around it, such as a scroller, or the
// same widget when none is given. Mouse events, visibility and placement go through outer_.
DesktopUIControl::DesktopUIControl(GtkWidget *widget, GtkWidget *outer)
    : widget_(widget), outer_(outer ? outer : widget) {
  if (!widget_)
    throw NilObjectException("a control needs a widget");
  gui_internal::EnsureStyle();
  // New widgets carry a floating reference. Sinking it makes this object an owner, so the widgets
  // last until the destructor whatever container they pass through. One shared widget is
  // referenced once here and released once there.
  g_object_ref_sink(widget_);
  if (outer_ != widget_)
    g_object_ref_sink(outer_);
  gtk_widget_show(widget_);
  gtk_widget_show(outer_);
  ConnectMouseEvents(outer_);
  ConnectKeyEvents(widget_);
}

DesktopUIControl::~DesktopUIControl() {
  // The toolkit may hold the widgets a moment longer: no callback may reach this object then.
  g_signal_handlers_disconnect_by_data(widget_, this);
  g_signal_handlers_disconnect_by_data(outer_, this);
  // Detach still uses the widget's container, so it comes before the references are dropped.
  Detach();
  if (outer_ != widget_)
    g_object_unref(outer_);
  g_object_unref(widget_);
}

// Widgets receive only the event kinds in their mask, so the mask is widened before the signals
// can be of use.
void DesktopUIControl::ConnectMouseEvents(GtkWidget *target) {
  gtk_widget_add_events(target, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_POINTER_MOTION_MASK | GDK_ENTER_NOTIFY_MASK |
                                    GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(target, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(target, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(target, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(target, "enter-notify-event", G_CALLBACK(OnCrossing), this);
  g_signal_connect(target, "leave-notify-event", G_CALLBACK(OnCrossing), this);
}

void DesktopUIControl::ConnectKeyEvents(GtkWidget *target) {
  gtk_widget_add_events(target, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
  g_signal_connect(target, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(target, "key-release-event", G_CALLBACK(OnKeyRelease), this);
}

// The capture flag takes the handler's answer: a press that MouseDown declines yields no MouseUp
// later. BeforeMouseDown runs even when no handler is set.
bool DesktopUIControl::HandleMouseDown(int x, int y) {
  BeforeMouseDown();
  if (!MouseDown)
    return false;
  bool handled = MouseDown(x, y);
  mouseCaptured_ = handled;
  return handled;
}

// Geometry ------------------------------------------------------------------------------------

bool DesktopUIControl::ScreenPosition(int &x, int &y) const {
  // gtk_widget_get_toplevel returns the topmost ancestor even when that is no window, hence the
  // separate test. On false, x and y are left as they were. With the window's origin at 200, 100
  // and the control at 10, 50 in it, the result is 210, 150.
  GtkWidget *top = gtk_widget_get_toplevel(outer_);
  GdkWindow *window = top && gtk_widget_is_toplevel(top) ? gtk_widget_get_window(top) : nullptr;
  int inX = 0, inY = 0;
  if (!window || !gtk_widget_get_mapped(outer_) ||
      !gtk_widget_translate_coordinates(outer_, top, 0, 0, &inX, &inY))
    return false;
  int originX = 0, originY = 0;
  gdk_window_get_origin(window, &originX, &originY);
  x = originX + inX;
  y = originY + inY;
  return true;
}

void DesktopUIControl::ContainerOrigin(int &x, int &y) const {
  x = y = 0;
  if (container_)
    AnchorLayoutOrigin(container_, x, y);
}

void DesktopUIControl::ContainerSize(int &w, int &h) const {
  w = h = 0;
  if (container_)
    AnchorLayoutSize(container_, w, h);
}

// w and h are the parent's size to lay out for. Without a container there is nothing to anchor to,
// so the design rectangle is the answer as it stands.
Rect DesktopUIControl::LayoutRect(int w, int h) const {
  if (!container_)
    return design_;
  return FitLayoutRect(AnchoredRect(design_, refWidth_, refHeight_, w, h,
                                    {lockLeft_, lockTop_, lockRight_, lockBottom_}));
}

// Computed from the parent's size at the moment of the call rather than read from the widget, so a
// getter gives the new geometry right after a setter, before GTK has laid anything out.
Rect DesktopUIControl::CurrentRelative() const {
  if (!container_)
    return design_;
  int w, h;
  ContainerSize(w, h);
  return LayoutRect(w, h);
}

Rect DesktopUIControl::CurrentWindowRect() const {
  int ox, oy;
  ContainerOrigin(ox, oy);
  Rect r = CurrentRelative();
  r.Left += ox;
  r.Top += oy;
  return r;
}

int DesktopUIControl::Left() const {
  int ox, oy;
  ContainerOrigin(ox, oy);
  return ox + CurrentRelative().Left;
}

int DesktopUIControl::Top() const {
  int ox, oy;
  ContainerOrigin(ox, oy);
  return oy + CurrentRelative().Top;
}

int DesktopUIControl::Width() const {
  // A negative width reads as 0: after SetWidth(-5) on a control without a container, Width() is
  // 0.
  return std::max(0, CurrentRelative().Width);
}
int DesktopUIControl::Height() const {
  return std::max(0, CurrentRelative().Height);
}

// windowRect is in window coordinates. With a container origin of 100, 40, the rectangle 120, 60,
// 80, 24 is stored as 20, 20, 80, 24. The parent's size must be recorded together with it, since
// anchoring measures growth from that size.
void DesktopUIControl::Rebase(const Rect &windowRect) {
  // The new design rectangle is the geometry asked for now, against the parent's size now.
  int ox, oy;
  ContainerOrigin(ox, oy);
  if (container_) {
    design_ = {windowRect.Left - ox, windowRect.Top - oy, windowRect.Width, windowRect.Height};
    ContainerSize(refWidth_, refHeight_);
  } else {
    design_ = windowRect;
  }
  ApplyGeometry();
}

void DesktopUIControl::SetBounds(int left, int top, int width, int height) {
  Rebase({left, top, width, height});
}

// The other three values are read back as they are now and passed along, so anchoring that has
// already moved the control is kept. They are relative to the container, which is why the origin
// is added for Top but not for left, already a window coordinate.
void DesktopUIControl::SetLeft(int left) {
  int ox, oy;
  ContainerOrigin(ox, oy);
  Rect r = CurrentRelative();
  Rebase({left, r.Top + oy, r.Width, r.Height});
}

void DesktopUIControl::SetTop(int top) {
  int ox, oy;
  ContainerOrigin(ox, oy);
  Rect r = CurrentRelative();
  Rebase({r.Left + ox, top, r.Width, r.Height});
}

void DesktopUIControl::SetWidth(int width) {
  int ox, oy;
  ContainerOrigin(ox, oy);
  Rect r = CurrentRelative();
  Rebase({r.Left + ox, r.Top + oy, width, r.Height});
}

void DesktopUIControl::SetHeight(int height) {
  int ox, oy;
  ContainerOrigin(ox, oy);
  Rect r = CurrentRelative();
  Rebase({r.Left + ox, r.Top + oy, r.Width, height});
}

// The order matters in all four lock setters. The current rectangle is worked out under the old
// lock and made the new design, and only then does the lock change. Otherwise the new lock would
// apply to growth that is already past, and the control would jump. With the reference at 300 and
// the parent now 500 wide, Rebase makes 500 the reference, so only later changes count.
void DesktopUIControl::SetLockLeft(bool v) {
  if (v == lockLeft_)
    return;
  Rebase(CurrentWindowRect());
  lockLeft_ = v;
}
void DesktopUIControl::SetLockTop(bool v) {
  if (v == lockTop_)
    return;
  Rebase(CurrentWindowRect());
  lockTop_ = v;
}
void DesktopUIControl::SetLockRight(bool v) {
  if (v == lockRight_)
    return;
  Rebase(CurrentWindowRect());
  lockRight_ = v;
}
void DesktopUIControl::SetLockBottom(bool v) {
  if (v == lockBottom_)
    return;
  Rebase(CurrentWindowRect());
  lockBottom_ = v;
}

// Only asks for a new layout; the container places the widget when GTK next runs one. Without a
// container the stored rectangle waits for AttachTo.
void DesktopUIControl::ApplyGeometry() {
  if (container_)
    gtk_widget_queue_resize(container_);
}

// State ---------------------------------------------------------------------------------------

void DesktopUIControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  gtk_widget_set_sensitive(outer_, enabled);
}

// A widget is sensitive only if its ancestors are too, so this is false inside a disabled parent
// although the control's own flag is still true.
bool DesktopUIControl::EnabledInWindow() const {
  return enabled_ && gtk_widget_is_sensitive(widget_);
}

void DesktopUIControl::SetVisible(bool visible) {
  visible_ = visible;
  gtk_widget_set_visible(outer_, visible);
}

void DesktopUIControl::SetTooltip(std::string text) {
  tooltip_ = std::move(text);
  // A null text removes the tooltip.
  gtk_widget_set_tooltip_text(outer_, tooltip_.empty() ? nullptr : tooltip_.c_str());
}

void DesktopUIControl::SetTabIndex(int index) {
  tabIndex_ = index;
  if (container_)
    AnchorLayoutUpdateFocusOrder(container_);
}

void DesktopUIControl::SetTabStop(bool stop) {
  tabStop_ = stop;
  gtk_widget_set_can_focus(FocusWidget(), stop);
}

// GTK gives the focus only to a widget that can take it, so the permission is switched on first.
// It stays on afterwards, while tabStop_ keeps its value.
void DesktopUIControl::SetFocus() {
  GtkWidget *fw = FocusWidget();
  if (!gtk_widget_get_can_focus(fw))
    gtk_widget_set_can_focus(fw, TRUE);
  gtk_widget_grab_focus(fw);
}

bool DesktopUIControl::HasFocus() const {
  return gtk_widget_is_focus(FocusWidget());
}

void DesktopUIControl::Refresh() {
  Invalidate();
}
void DesktopUIControl::Invalidate() {
  gtk_widget_queue_draw(outer_);
  // A list (the toolkit's tree) keeps its rows as a picture that a redraw asked of the scroller
  // around it only shows again; asked of the tree itself, the rows are drawn anew.
  if (widget_ != outer_)
    gtk_widget_queue_draw(widget_);
}

GtkWidget *DesktopUIControl::ChildContainer(int) {
  return nullptr;
}

// Window wiring -------------------------------------------------------------------------------

std::shared_ptr<DesktopWindow> DesktopUIControl::Window() const {
  if (auto window = window_.lock())
    return window;
  return owner_ ? owner_->weak_from_this().lock() : nullptr;
}

void DesktopUIControl::AttachTo(DesktopWindow &owner, const std::shared_ptr<DesktopWindow> &window,
                                const std::shared_ptr<DesktopUIControl> &parent, int panelIndex,
                                GtkWidget *container) {
  // A control lives in one container at a time; it must be detached before it can go elsewhere.
  if (container_)
    throw InvalidArgumentException("the control " + name_ + " is in a window already");
  // Until now design_ was in window coordinates. It is saved here because Rebase, once container_
  // is set, turns it into coordinates relative to that container.
  Rect windowRect = design_;
  window_ = window;
  owner_ = &owner;
  parent_ = parent;
  panelIndex_ = panelIndex;
  container_ = container;
  // The reference keeps the container alive until Detach, which still needs it for measuring and
  // for leaving the layout.
  g_object_ref(container_);
  AnchorLayoutAdd(container_, this);
  Rebase(windowRect);
  Attached();
}

void DesktopUIControl::Detach() {
  if (!container_)
    return;
  // Has to be read while container_ is set. Stored in design_ below, it puts the rectangle back
  // into window coordinates, the form AttachTo expects, so moving to another container keeps the
  // position.
  Rect windowRect = CurrentWindowRect();
  AnchorLayoutRemove(container_, this);
  g_object_unref(container_);
  container_ = nullptr;
  design_ = windowRect;
  window_.reset();
  owner_ = nullptr;
  parent_.reset();
  panelIndex_ = -1;
}

void DesktopUIControl::AddMenuHandler(const std::string &itemName, std::function<bool()> handler) {
  menuHandlers_.emplace_back(itemName, std::move(handler));
}

// The first handler added under a matching name decides, ignoring case. If it returns false, later
// handlers of the same name are not asked.
bool DesktopUIControl::HandleMenuItem(const std::string &itemName) const {
  for (const auto &[name, handler] : menuHandlers_)
    if (handler && EqualsCI(name, itemName))
      return handler();
  return false;
}

void DesktopUIControl::RaiseOpening() {
  if (opened_)
    return;
  // Set before the handler runs, so a call that comes back here from inside Opening does not raise
  // it twice.
  opened_ = true;
  if (Opening)
    Opening();
}

void DesktopUIControl::RaiseClosing() {
  if (Closing)
    Closing();
}

// Pictures ------------------------------------------------------------------------------------

void DesktopUIControl::DrawInto(Picture &pic, int x, int y) {
  // Drawing needs a finished layout: settle a pending one first.
  GtkWidget *top = gtk_widget_get_toplevel(outer_);
  if (GTK_IS_CONTAINER(top))
    gtk_container_check_resize(GTK_CONTAINER(top));
  cairo_t *cr = cairo_create(pic.Surface());
  // Scaling comes before the move, so x and y are in points: at a scale factor of 2, x = 10 shifts
  // the drawing by 20 pixels.
  cairo_scale(cr, pic.ScaleFactor(), pic.ScaleFactor());
  cairo_translate(cr, x, y);
  gtk_widget_draw(outer_, cr);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(pic.Surface());
}

std::shared_ptr<Picture> DesktopUIControl::Render() {
  // A picture is at least 1 by 1, even if the widget has been given no room.
  auto pic = std::make_shared<Picture>(std::max(1, gtk_widget_get_allocated_width(outer_)),
                                       std::max(1, gtk_widget_get_allocated_height(outer_)));
  DrawInto(*pic);
  return pic;
}

} // namespace platform
