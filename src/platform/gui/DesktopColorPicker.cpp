/*
 * Shows a button whose face is a swatch of the selected colour and lets the user change it in a
 * GTK colour chooser. Both forms of Show, one of them run by the button's click, end in Open,
 * which builds the dialog or updates the one already open, unless a scripted answer takes its
 * place. HandleResponse sends OK to ChooseColor and any other response to Close. Both destroy the
 * dialog before they run the callbacks, and dialog_ is null while no chooser exists.
 */
#include "platform/gui/DesktopColorPicker.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {

// The three handlers here are called from GTK's C code, through which no exception may unwind, so
// their work runs under CallGuarded.
void OnClicked(GtkButton *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<DesktopColorPicker *>(self)->Show(); });
}

gboolean OnDraw(GtkWidget *widget, cairo_t *cr, gpointer self) {
  Runtime::CallGuarded([&] {
    static_cast<DesktopColorPicker *>(self)->DrawSwatch(cr, gtk_widget_get_allocated_width(widget),
                                                        gtk_widget_get_allocated_height(widget));
  });
  // TRUE ends the draw signal, so nothing else is painted over the swatch.
  return TRUE;
}

void OnResponse(GtkDialog *, int response, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<DesktopColorPicker *>(self)->HandleResponse(response); });
}

// Clamping comes before scaling, so the result stays within 0 to 255. The rounding is to the
// nearest step: 0.5 gives 127.5 and so 128.
int Channel(double v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

} // namespace

DesktopColorPicker::DesktopColorPicker() : DesktopUIControl(gtk_button_new()) {
  swatch_ = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(NativeWidget()), swatch_);
  gtk_widget_show(swatch_);
  g_signal_connect(swatch_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(NativeWidget(), "clicked", G_CALLBACK(OnClicked), this);
}

DesktopColorPicker::~DesktopColorPicker() {
  // The handlers hold a bare pointer to this object, so they are cut off before it goes, while the
  // widgets still exist.
  g_signal_handlers_disconnect_by_data(swatch_, this);
  g_signal_handlers_disconnect_by_data(NativeWidget(), this);
  DestroyDialog();
}

void DesktopColorPicker::SetHasAlpha(bool v) {
  hasAlpha_ = v;
  if (dialog_)
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog_), v);
}

// Only repaints the swatch. ColorSelected is run by ChooseColor, so setting a colour from code
// reports nothing.
void DesktopColorPicker::SetSelectedColor(const Color &c) {
  color_ = c;
  gtk_widget_queue_draw(swatch_);
}

// Tries parentWindow_ if it is still alive, then ownerWindow_ if a shared pointer still holds it,
// then the window from Window().
std::shared_ptr<DesktopWindow> DesktopColorPicker::ParentWindow() const {
  if (auto window = parentWindow_.lock())
    return window;
  if (ownerWindow_)
    if (auto window = ownerWindow_->weak_from_this().lock())
      return window;
  return Window();
}

void DesktopColorPicker::DrawSwatch(cairo_t *cr, int width, int height) {
  if (width <= 0 || height <= 0)
    return;
  // A see-through colour is shown over a checkerboard so its opacity can be told apart.
  if (color_.Alpha != 0) {
    const int cell = 4;
    for (int y = 0; y < height; y += cell)
      for (int x = 0; x < width; x += cell) {
        // Cells alternate by column plus row: the pixel 4,0 lies in cell 1,0, whose sum is odd, so
        // it is grey.
        bool light = ((x / cell) + (y / cell)) % 2 == 0;
        cairo_set_source_rgb(cr, light ? 1.0 : 0.75, light ? 1.0 : 0.75, light ? 1.0 : 0.75);
        cairo_rectangle(cr, x, y, cell, cell);
        cairo_fill(cr);
      }
  }
  cairo_set_source_rgba(cr, color_.RedF(), color_.GreenF(), color_.BlueF(), color_.Opacity());
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_set_line_width(cr, 1.0);
  // The half pixel puts the one-pixel line in the middle of the edge pixels. On whole coordinates
  // cairo would blur it over two.
  cairo_rectangle(cr, 0.5, 0.5, width - 1.0, height - 1.0);
  cairo_stroke(cr);
}

void DesktopColorPicker::Show(const Color &start, const std::string &title, int left, int top,
                              int width, int height) {
  // With a size, left and top are the corner of a box and Open gets its middle: 100 and 300 give
  // 100 + 150 = 250. Without one they are the dialog's own corner.
  if (width > 0 && height > 0)
    Open(start, title, left + width / 2, top + height / 2, width, height, true);
  else
    Open(start, title, left, top, 0, 0, false);
}

void DesktopColorPicker::Open(const Color &start, const std::string &title, int x, int y, int width,
                              int height, bool middle) {
  if (!dialog_) {
    AskedQuestion q;
    q.Kind = AskedQuestion::Kinds::ColorChooser;
    q.Title = title;
    q.StartColor = start;
    q.HasAlpha = hasAlpha_;
    if (auto answer = ScriptedAnswers::Take(q, false)) {
      // Answered as the user would have: a choice, then the chooser closing either way.
      using K = ScriptedAnswers::Answer::Kinds;
      if (answer->Kind == K::Color)
        ChooseColor(answer->Chosen);
      else if (answer->Kind == K::Button && answer->Button == ScriptedAnswers::Buttons::Action)
        ChooseColor(start);
      // ChooseColor found no dialog and so left Closed alone. It runs once here, after
      // ColorSelected, as with a real chooser.
      if (Closed)
        Closed();
      return;
    }
  }
  GtkWindow *parent = nullptr;
  if (auto window = ParentWindow())
    parent = GTK_WINDOW(window->NativeWindow());
  if (!dialog_) {
    dialog_ = gtk_color_chooser_dialog_new(title.c_str(), parent);
    // Holds a reference of its own, so the pointer stays valid until DestroyDialog gives it back.
    g_object_ref_sink(dialog_);
    g_signal_connect(dialog_, "response", G_CALLBACK(OnResponse), this);
  } else {
    gtk_window_set_title(GTK_WINDOW(dialog_), title.c_str());
    gtk_window_set_transient_for(GTK_WINDOW(dialog_), parent);
  }
  gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog_), hasAlpha_);
  GdkRGBA rgba{start.RedF(), start.GreenF(), start.BlueF(), hasAlpha_ ? start.Opacity() : 1.0};
  gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog_), &rgba);
  if (width > 0 && height > 0)
    gtk_window_set_default_size(GTK_WINDOW(dialog_), width, height);
  if (middle) {
    // The chooser does not shrink below its own size, wider than callers tend to ask for: it is
    // centred by the size it will show at (the toolkit knows it before the window is mapped).
    int shownWidth = 0, shownHeight = 0;
    gtk_window_get_size(GTK_WINDOW(dialog_), &shownWidth, &shownHeight);
    x -= shownWidth / 2;
    y -= shownHeight / 2;
  }
  // A chooser 600 wide around x = 200 would start at -100, so the corner is held at 0.
  gtk_window_move(GTK_WINDOW(dialog_), std::max(0, x), std::max(0, y));
  gtk_widget_show(dialog_);
}

void DesktopColorPicker::Show() {
  auto window = ParentWindow();
  if (!window) {
    Open(color_, title_, 0, 0, 0, 0, false);
    return;
  }
  Open(color_, title_, window->Left() + window->Width() / 2, window->Top() + window->Height() / 2,
       0, 0, true);
}

Rect DesktopColorPicker::ChooserScreenRect() const {
  GdkWindow *window =
      dialog_ && gtk_widget_get_mapped(dialog_) ? gtk_widget_get_window(dialog_) : nullptr;
  if (!window)
    return {};
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  return {x, y, gdk_window_get_width(window), gdk_window_get_height(window)};
}

void DesktopColorPicker::Press() {
  if (!Enabled() || !Visible())
    return;
  gtk_button_clicked(GTK_BUTTON(NativeWidget()));
}

void DesktopColorPicker::HandleResponse(int response) {
  if (!dialog_)
    return;
  if (response == GTK_RESPONSE_OK) {
    GdkRGBA rgba;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog_), &rgba);
    ChooseColor(Color::FromOpacity(Channel(rgba.red), Channel(rgba.green), Channel(rgba.blue),
                                   hasAlpha_ ? rgba.alpha : 1.0));
    return;
  }
  Close();
}

void DesktopColorPicker::ChooseColor(const Color &c) {
  Color chosen = c;
  if (!hasAlpha_)
    chosen.Alpha = 0;
  // Noted before DestroyDialog clears dialog_, as it decides whether Closed is run here or by
  // Open.
  bool wasOpen = dialog_ != nullptr;
  DestroyDialog();
  SetSelectedColor(chosen);
  if (ColorSelected)
    ColorSelected(chosen);
  if (wasOpen && Closed)
    Closed();
}

void DesktopColorPicker::Close() {
  if (!dialog_)
    return;
  DestroyDialog();
  if (Closed)
    Closed();
}

void DesktopColorPicker::DestroyDialog() {
  if (!dialog_)
    return;
  GtkWidget *dialog = dialog_;
  // Cleared, and the handlers cut off, before the destroy, so nothing it sets off can come back to
  // a dialog that is half gone.
  dialog_ = nullptr;
  g_signal_handlers_disconnect_by_data(dialog, this);
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
}

} // namespace platform
