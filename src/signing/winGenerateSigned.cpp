// The signing window's frame, controls, looks and life; the key store half is in
// winGenerateSigned_KeyStore.cpp, the signing half in winGenerateSigned_Signing.cpp.
#include "signing/winGenerateSigned.h"

#include "platform/gui/Appearance.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/Separator.h"
#include "platform/gui/TextField.h"
#include "signing/SigningSettings.h"

using namespace signing_controls;

namespace {
// Weak, so that this global does not keep the window alive; whoever shows or uses the window has
// to hold a shared pointer to it.
std::weak_ptr<winGenerateSigned> gInstance;
std::function<winGenerateSigned::NativeBuildFields()> gNativeBuildSource;
} // namespace

// Replaces any earlier source. The function is kept until the next call of this method, so
// whatever it captures must stay valid that long or be checked when it runs.
void winGenerateSigned::SetNativeBuildSource(std::function<NativeBuildFields()> source) {
  gNativeBuildSource = std::move(source);
}

winGenerateSigned::NativeBuildFields winGenerateSigned::CurrentNativeBuild() {
  return gNativeBuildSource ? gNativeBuildSource() : NativeBuildFields{};
}

std::shared_ptr<winGenerateSigned> winGenerateSigned::Existing() {
  return ExistingIn(gInstance);
}

// A closed window is not handed out again even if somebody still holds it, so a caller then gets a
// new one with fresh controls.
std::shared_ptr<winGenerateSigned> winGenerateSigned::Instance() {
  return InstanceIn(gInstance);
}

// Called from the base class's Closed handler while the localisation object still exists.
// Cancelling also invalidates a report that is already posted but not yet delivered, so no tool
// outcome reaches a closed window.
void winGenerateSigned::WindowClosed() {
  tool_.Cancel(); // closing ends a tool still running
}

void winGenerateSigned::ShowFromBuildPage() {
  // The temporary shared pointer lives until the end of this statement and so holds the window
  // while ShowModal runs; gInstance alone would not.
  Instance()->ShowModal();
}

winGenerateSigned::winGenerateSigned() : SigningWindow("appsigning") {}
winGenerateSigned::~winGenerateSigned() = default;

// The control positions in CreateControls are absolute and fit this size: the box at the bottom
// ends at 6 + 390 = 396 of 402 across and at 374 + 99 = 473 of 482 down. Change the two together.
void winGenerateSigned::Layout() {
  SetFixedFrame("Generated Signed Bundle for PlayStore", 402, 482, Types::Document,
                Placements::ParentWindow);
}

// Runs once per instance, after Layout and before the window is shown, so the Opening handlers are
// in place in time. The right-hand controls share the edge 372 (132 + 240, 206 + 166, 176 + 196,
// 292 + 80); keep the sums when moving one. The handlers capture plain this, because a shared
// pointer would make a cycle from window to control to handler and back.
void winGenerateSigned::CreateControls() {
  platform::DesktopWindow &w = *this;
  const std::shared_ptr<platform::DesktopUIControl> top;
  Separator1_ = Add<platform::Separator>(w, "Separator1", top, 20, 351, 362, 20);
  Separator1_->SetTabStop(false);

  Rectangle1_ = std::make_shared<platform::Rectangle>();
  Rectangle1_->SetName("Rectangle1");
  AddControl(Rectangle1_);
  Rectangle1_->SetBorderColor(platform::Color(128, 128, 128));
  Rectangle1_->SetFillColor(platform::Color(255, 255, 255));
  Rectangle1_->SetBounds(6, 374, 390, 99);
  Rectangle1_->SetCornerSize(16);
  Rectangle1_->SetBorderThickness(1);
  Rectangle1_->SetTabStop(false);

  // Makes a label whose parent is the rectangle, so Rectangle1_ must have been added first. The
  // coordinates are still those of the window: a top of 378 would lie far outside a box 99 high if
  // it were counted from the box. Inside the lambda, top is the integer position and hides the
  // empty control pointer of the same name.
  auto boxLabel = [&](const char *name, const platform::Color &colour, int left, int top, int width,
                      int height, const char *text) {
    auto l = std::make_shared<platform::Label>();
    l->SetName(name);
    AddControl(l, Rectangle1_);
    l->SetTextColor(colour);
    l->SetBounds(left, top, width, height);
    l->SetText(text);
    l->SetTextAlignment(platform::TextAlignments::Center);
    l->SetSelectable(false);
    l->SetTabStop(false);
    return l;
  };
  Label1_ = boxLabel("Label1", platform::Color(255, 0, 0), 13, 401, 376, 73,
                     "Important: From August 2021, new apps are required to publish with the "
                     "Android App Bundle on Google Play. New apps larger than 150 MB are now "
                     "supported by either Play Feature Delivery or Play Asset Delivery.");
  Label1_->SetMultiline(true);
  Label2_ =
      boxLabel("Label2", platform::Color(0, 0, 255), 13, 378, 376, 20, "About Android App Bundles");
  // Underlined and blue like a link, since a press on it opens the guide.
  Label2_->SetUnderline(true);

  txtKeystorePath_ = AddField(w, "txtKeystorePath", top, 132, 20, 240, 26, 1);
  Label3_ = AddLabel(w, "Label3", top, 20, 20, 100, 20, "KeyStore Path:");
  btnCreateNewKey_ = AddButton(w, "btnCreateNewKey", top, 64, 54, 130, 26, 2, "Create New Key");
  btnChooseExistingKey_ =
      AddButton(w, "btnChooseExistingKey", top, 206, 54, 166, 26, 3, "Choose Existing Key");
  txtKeyStorePassword_ = AddField(w, "txtKeyStorePassword", top, 132, 94, 240, 26, 5, true);
  Label4_ = AddLabel(w, "Label4", top, 0, 94, 120, 20, "Password:");
  Label5_ = AddLabel(w, "Label5", top, 20, 200, 100, 20, "Key Alias:");
  txtKeyPassword_ = AddField(w, "txtKeyPassword", top, 132, 234, 240, 26, 11, true);
  // Disabled at the start, as is the alias menu below: the aliases become known only once keytool
  // has listed the store.
  txtKeyPassword_->SetEnabled(false);
  Label6_ = AddLabel(w, "Label6", top, 20, 234, 100, 20, "Key Password:");
  chkRememberPasswords_ =
      Add<platform::CheckBox>(w, "chkRememberPasswords", top, 20, 267, 352, 20, 12);
  chkRememberPasswords_->SetCaption("Remember KeyStore and Passwords");
  chkRememberPasswords_->SetVisible(false);
  btnSignAAB_ = AddButton(w, "btnSignAAB", top, 122, 295, 100, 26, 13, "Sign AAB");
  btnClose_ = AddButton(w, "btnClose", top, 292, 327, 80, 26, 14, "Close");
  btnClose_->SetCancel(true);
  pmAlias_ = Add<platform::PopupMenu>(w, "pmAlias", top, 132, 200, 240, 26, 9);
  pmAlias_->SetEnabled(false);
  btnUnlockKeyStore_ =
      AddButton(w, "btnUnlockKeyStore", top, 176, 129, 196, 26, 6, "Unlock KeyStore");
  Separator2_ = Add<platform::Separator>(w, "Separator2", top, 20, 165, 362, 20);
  Separator2_->SetTabStop(false);
  btnSignAPK_ = AddButton(w, "btnSignAPK", top, 20, 295, 100, 26, 17, "Sign APK");
  btnSignAPK_->SetEnabled(false);
  btnViewOutputs_ = AddButton(w, "btnViewOutputs", top, 20, 327, 202, 26, 18, "View Outputs");

  // Handlers only now, so that the initial texts raise none.
  Rectangle1_->Opening = [this] { Rectangle1_Opening(); };
  Label2_->Opening = [this] { Label2_Opening(); };
  Label2_->MouseDown = [this](int x, int y) { return Label2_MouseDown(x, y); };
  txtKeystorePath_->TextChanged = [this] { txtKeystorePath_TextChanged(); };
  btnCreateNewKey_->Pressed = [this] { btnCreateNewKey_Pressed(); };
  btnChooseExistingKey_->Pressed = [this] { btnChooseExistingKey_Pressed(); };
  txtKeyStorePassword_->TextChanged = [this] { txtKeyStorePassword_TextChanged(); };
  btnSignAAB_->Pressed = [this] { btnSignAAB_Pressed(); };
  btnClose_->Pressed = [this] { btnClose_Pressed(); };
  pmAlias_->Opening = [this] { pmAlias_Opening(); };
  btnUnlockKeyStore_->Pressed = [this] { btnUnlockKeyStore_Pressed(); };
  btnSignAPK_->Pressed = [this] { btnSignAPK_Pressed(); };
  btnViewOutputs_->Pressed = [this] { btnViewOutputs_Pressed(); };
}

// Replaces the white fill from CreateControls when the desktop is dark. The red and blue of the
// two labels inside stay the same in both appearances.
void winGenerateSigned::Rectangle1_Opening() {
  // Asked once per opening: a later switch of the desktop leaves the box as it is.
  Rectangle1_->SetFillColor(platform::IsDarkAppearance() ? platform::Color(60, 60, 60)
                                                         : platform::Color(255, 255, 255));
}

void winGenerateSigned::Label2_Opening() {
  Label2_->SetMouseCursor(platform::MouseCursors::FingerPointer);
}

// The position is ignored, so the whole label area acts as the link, not just its text.
bool winGenerateSigned::Label2_MouseDown(int, int) {
  SigningSettings::OpenAddress(SigningSettings::GuideAddress());
  return true;
}

// Works during a run as well: closing leads to WindowClosed, which cancels the tool.
void winGenerateSigned::btnClose_Pressed() {
  Close();
}

// Covers the controls that start a run and those that feed it, text fields and alias menu
// included. Starting a tool first cancels the one before it, so a second press during a run would
// end that run without a report. btnClose_ is not in the list, which leaves a way to stop a slow
// tool. A new control that starts a tool or supplies its input belongs here too.
void winGenerateSigned::HoldButtons() {
  held_.Hold({btnCreateNewKey_, btnChooseExistingKey_, btnUnlockKeyStore_, btnSignAAB_, btnSignAPK_,
              btnViewOutputs_, txtKeystorePath_, txtKeyStorePassword_, txtKeyPassword_, pmAlias_});
}
