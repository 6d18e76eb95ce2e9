/*
 * Wraps a GTK toggle button whose box holds an image and a label, and maps the toolkit's single
 * toggle state onto three press behaviours. Clicks and Press both arrive through the toggled
 * signal at HandleToggled, which settles value_ before it calls Pressed. State changes made in
 * code go through SetActive, whose syncing_ flag keeps them from counting as presses. The caption,
 * icon, font and colour setters store their value and rerun a refresher that rebuilds content,
 * label style or background from the stored fields. The first fixed text colour or background also
 * starts an appearance watch that reruns the last two.
 */
#include "platform/gui/BevelButton.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>

#include "platform/gui/Graphics.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/Picture.h"
#include "platform/sys/DesktopAppearance.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {

void OnToggled(GtkToggleButton *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<BevelButton *>(self)->HandleToggled(); });
}

} // namespace

BevelButton::BevelButton() : DesktopUIControl(gtk_toggle_button_new()) {
  GtkWidget *button = NativeWidget();
  box_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
  image_ = gtk_image_new();
  label_ = gtk_label_new("");
  gtk_box_pack_start(GTK_BOX(box_), image_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box_), label_, FALSE, FALSE, 0);
  gtk_widget_set_halign(box_, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(box_, GTK_ALIGN_CENTER);
  gtk_container_add(GTK_CONTAINER(button), box_);
  // The image is left hidden here; UpdateContent decides its visibility, and the label's, from the
  // icon and the caption.
  gtk_widget_show(box_);
  gtk_widget_show(label_);
  gtk_widget_set_can_focus(button, FALSE);
  gtk_style_context_add_class(gtk_widget_get_style_context(button), "bevel-button");
  g_signal_connect(button, "toggled", G_CALLBACK(OnToggled), this);
  UpdateContent();
}

BevelButton::~BevelButton() {
  // The signal carries this as its data, so it is cut first; a toggle emitted later would call
  // into a destroyed object.
  g_signal_handlers_disconnect_by_data(NativeWidget(), this);
  // Drops only the reference taken at creation; the style context holds one of its own.
  if (css_)
    g_object_unref(css_);
}

void BevelButton::SetActive(bool active) {
  // The toolkit emits "toggled" from inside the call when the state changes, so the flag has to be
  // up around it, or HandleToggled would take the change for a press and raise Pressed.
  syncing_ = true;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(NativeWidget()), active);
  syncing_ = false;
}

// The toolkit has already flipped its state when this runs, so each type either accepts the flip
// or undoes it through SetActive. A second click on a sticky button arrives with active false, is
// pushed down again, and still counts as a press.
void BevelButton::HandleToggled() {
  if (syncing_)
    return;
  bool active = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(NativeWidget()));
  switch (buttonType_) {
  case ButtonTypes::Standard:
    // Springs back: the toolkit's toggle state is only the press itself.
    SetActive(false);
    value_ = false;
    break;
  case ButtonTypes::Toggle:
    value_ = active;
    break;
  case ButtonTypes::Sticky:
    // Once down it stays down; only the program lifts it.
    if (!active)
      SetActive(true);
    value_ = true;
    break;
  }
  // Comes last so that the callback reads the settled Value: for a toggle, true on the first press
  // and false on the second.
  if (Pressed)
    Pressed();
}

void BevelButton::Press() {
  if (!Enabled() || !Visible())
    return;
  // The click flips the toggle state and so emits "toggled", which leads to HandleToggled just as
  // a pointer click does.
  gtk_button_clicked(GTK_BUTTON(NativeWidget()));
}

void BevelButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  UpdateContent();
}

void BevelButton::SetCaptionAlignment(Alignments a) {
  captionAlignment_ = a;
  UpdateContent();
}

void BevelButton::SetCaptionPosition(CaptionPositions p) {
  captionPosition_ = p;
  UpdateContent();
}

void BevelButton::SetIcon(std::shared_ptr<Picture> icon) {
  icon_ = std::move(icon);
  UpdateContent();
}

void BevelButton::SetIconAlignment(IconAlignments a) {
  iconAlignment_ = a;
  UpdateContent();
}

// Rebuilds everything shown from the stored fields, so the setters may be called in any order.
void BevelButton::UpdateContent() {
  gtk_label_set_text(GTK_LABEL(label_), caption_.c_str());
  gtk_widget_set_visible(label_, !caption_.empty());

  // The None placement hides the icon but keeps icon_, so another placement brings it back.
  bool showIcon = icon_ && iconAlignment_ != IconAlignments::None;
  if (showIcon) {
    auto image = icon_->BestImageForScale(gtk_widget_get_scale_factor(NativeWidget()));
    if (!image)
      image = icon_;
    // A picture larger than the button is drawn smaller to fit inside it, as the framework's
    // bevel buttons do, instead of spilling over its neighbours.
    const int room = std::min(Width(), Height()) - 6; // the icon button's padding and border
    // A 32 x 32 picture on a 26 x 26 button has room for 20, so k is 0.625 and it is drawn at 20 x
    // 20. With no usable size yet, room is not positive and the picture keeps its own size.
    if (room > 0 && (image->Width() > room || image->Height() > room)) {
      double k = double(room) / std::max(image->Width(), image->Height());
      // Truncation could give 0 for a very flat picture: 200 x 2 with room 20 has a height of 0.2,
      // which is raised to 1.
      int w = std::max(1, int(image->Width() * k)), h = std::max(1, int(image->Height() * k));
      auto fitted = std::make_shared<Picture>(w, h);
      fitted->Graphics().DrawPicture(*image, 0, 0, w, h, 0, 0, image->Width(), image->Height());
      image = fitted;
    }
    // Kept in a member because the local pointer ends with this call while the widget goes on
    // showing the surface.
    fittedIcon_ = image;
    gtk_image_set_from_surface(GTK_IMAGE(image_), image->Surface());
  } else {
    gtk_image_clear(GTK_IMAGE(image_));
  }
  gtk_widget_set_visible(image_, showIcon);
  // A button that shows only its picture keeps a thin padding, so that the picture fits the
  // small square buttons of the toolbars.
  GtkStyleContext *style = gtk_widget_get_style_context(NativeWidget());
  // Both branches are needed, since a caption set later must take the thin padding away again.
  if (showIcon && caption_.empty())
    gtk_style_context_add_class(style, "zs-icon-button");
  else
    gtk_style_context_remove_class(style, "zs-icon-button");

  // Caption before or after the icon, beside or above/below it.
  bool vertical = captionPosition_ == CaptionPositions::BelowIcon ||
                  captionPosition_ == CaptionPositions::AboveIcon;
  gtk_orientable_set_orientation(GTK_ORIENTABLE(box_),
                                 vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL);
  bool captionFirst = captionPosition_ == CaptionPositions::LeftOfIcon ||
                      captionPosition_ == CaptionPositions::AboveIcon;
  // Position 0 puts the label ahead of the image. Normal and RightOfIcon both leave it second in a
  // horizontal box; AboveIcon puts it first in a vertical one.
  gtk_box_reorder_child(GTK_BOX(box_), label_, captionFirst ? 0 : 1);

  // The alignment moves the whole box, icon included; Default and Center both centre it.
  GtkAlign align = GTK_ALIGN_CENTER;
  if (captionAlignment_ == Alignments::Left)
    align = GTK_ALIGN_START;
  else if (captionAlignment_ == Alignments::Right)
    align = GTK_ALIGN_END;
  gtk_widget_set_halign(box_, align);
}

// Changing to Standard lifts a button that was down; the other types keep the present value.
void BevelButton::SetButtonType(ButtonTypes t) {
  buttonType_ = t;
  if (t == ButtonTypes::Standard)
    SetValue(false);
}

void BevelButton::SetValue(bool down) {
  if (buttonType_ == ButtonTypes::Standard)
    down = false;
  value_ = down;
  SetActive(down);
}

void BevelButton::SetAllowFocus(bool v) {
  allowFocus_ = v;
  gtk_widget_set_can_focus(NativeWidget(), v);
}

void BevelButton::SetFontName(std::string name) {
  fontName_ = std::move(name);
  UpdateAttributes();
}
void BevelButton::SetFontSize(double size) {
  fontSize_ = size;
  UpdateAttributes();
}
void BevelButton::SetBold(bool v) {
  bold_ = v;
  UpdateAttributes();
}
void BevelButton::SetItalic(bool v) {
  italic_ = v;
  UpdateAttributes();
}
void BevelButton::SetUnderline(bool v) {
  underline_ = v;
  UpdateAttributes();
}
void BevelButton::SetTextColor(const Color &c) {
  textColor_ = c;
  // Needed because textColor_ starts as black, which alone could not be told from a black chosen
  // by the caller.
  hasTextColor_ = true;
  FollowAppearance();
  UpdateAttributes();
}

void BevelButton::UpdateAttributes() {
  gui_internal::SetLabelStyle(label_, fontName_, fontSize_, bold_, italic_, underline_,
                              hasTextColor_ ? &textColor_ : nullptr);
}

// Creates the watch once, however many colours are set. Its callback holds this, which is valid
// because appearance_ is a member declared after the fields the callback reads, and so is
// destroyed before them.
void BevelButton::FollowAppearance() {
  if (!appearance_)
    appearance_ = std::make_unique<AppearanceWatch>([this] {
      UpdateAttributes();
      UpdateBackground();
    });
}

void BevelButton::SetHasBackgroundColor(bool v) {
  hasBackgroundColor_ = v;
  if (v)
    FollowAppearance();
  UpdateBackground();
}

// A colour set while the background is off is only stored; it shows once SetHasBackgroundColor
// turns it on.
void BevelButton::SetBackgroundColor(const Color &c) {
  backgroundColor_ = c;
  UpdateBackground();
}

void BevelButton::UpdateBackground() {
  GtkStyleContext *context = gtk_widget_get_style_context(NativeWidget());
  // One provider serves for the button's whole life, since loading new data replaces its earlier
  // rule. The priority puts it just above style sheets added at application level.
  if (!css_) {
    css_ = gtk_css_provider_new();
    gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(css_),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
  // Stays empty when there is no background colour; loading it then removes the rule set before,
  // and the theme's look returns.
  std::string rule;
  if (hasBackgroundColor_) {
    const Color fill =
        BackgroundColorForAppearance(backgroundColor_, hasTextColor_ ? &textColor_ : nullptr);
    // The theme's background image is switched off because it would be painted over the colour.
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "button { background-image: none; background-color: rgba(%d,%d,%d,%.3f); }",
                  fill.Red, fill.Green, fill.Blue, fill.Opacity());
    rule = buf;
  }
  gtk_css_provider_load_from_data(css_, rule.c_str(), -1, nullptr);
}

} // namespace platform
