#pragma once
// Toolkit helpers shared by the GUI's .cpp files (never included by public headers).
#include <gtk/gtk.h>

#include <string>

#include "platform/core/Color.h"
#include "platform/sys/Runtime.h"

namespace platform {
class DesktopWindow;
}

namespace platform::gui_internal {

// The one compact style sheet (so a 20 px field is 20 px), loaded on first use.
void EnsureStyle();

// Keeps track of whether anything covers toplevel (CanvasShownPixels.cpp).
void WatchVisibility(GtkWidget *toplevel);

// The window a dialog opens over: the given one, else the frontmost; it comes to the front
// first, so that a modal dialog is never left below a window it blocks.
GtkWindow *DialogParentWindow(platform::DesktopWindow *parent);

// Event coordinates of ev (which may come from a child window) relative to widget's allocation.
bool EventPointIn(GtkWidget *widget, GdkWindow *window, double ex, double ey, double &x, double &y);

// The framework's key text for a key event (the character, or a control code from Keys).
std::string KeyText(const GdkEventKey *ev);

// Sets the modifier state that Keyboard reports while an event is handled.
class ModifierScope {
public:
  ModifierScope(unsigned state, unsigned keyval = 0);
  ~ModifierScope();

private:
  unsigned oldState_, oldKey_;
};

// "&Save" -> "_Save" (and "&&" -> "&"), underscores doubled, for mnemonic labels.
std::string MnemonicText(const std::string &text);
// Font description text for a face ("System": default) and size (0: default).
std::string FontDescription(const std::string &face, double size, bool bold, bool italic);
// The text style of a label: face ("", "System" and "SmallSystem": the default one), size in
// points (0: default), bold, italic, underline and a colour (none: the theme's), whose alpha
// makes the text that much transparent. The colour is one fixed for the bright appearance and is
// drawn as TextColorForAppearance gives it now: the caller sets the style again when the
// appearance changes (AppearanceWatch).
void SetLabelStyle(GtkWidget *label, const std::string &face, double size, bool bold, bool italic,
                   bool underline, const Color *textColor);
// Runs a nested main loop until done() is true or the runtime is quitting.
template <class F> void RunNestedUntil(F done) {
  while (!done() && !Runtime::QuitRequested())
    g_main_context_iteration(nullptr, TRUE);
}

// A "drag-drop" handler: asks the source for the first of the widget's drop targets it offers
// (drag-data-received follows); FALSE when it offers none (CanvasDragDrop.cpp).
gboolean RequestDroppedData(GtkWidget *w, GdkDragContext *ctx, gint x, gint y, guint time,
                            gpointer self);

// Puts the drawing state back however the program's painter ends.
struct CairoSaved {
  explicit CairoSaved(cairo_t *c) : cr(c) { cairo_save(cr); }
  ~CairoSaved() { cairo_restore(cr); }
  CairoSaved(const CairoSaved &) = delete;
  CairoSaved &operator=(const CairoSaved &) = delete;
  cairo_t *cr;
};

} // namespace platform::gui_internal
