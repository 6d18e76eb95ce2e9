#pragma once
// "Edit Note": the type and text of one change note, written back into the version-tracking
// window's selected note by Update. A new one for every opening.
#include <memory>
#include <string>

#include "platform/gui/DesktopWindow.h"

class KQLocalization;

namespace platform {
class Label;
class PopupMenu;
class PushButton;
class TextArea;
} // namespace platform

class winNote : public platform::DesktopWindow {
public:
  winNote();

  std::shared_ptr<KQLocalization> KQLocalize;

  std::shared_ptr<platform::TextArea> pReferences, pNote;
  std::shared_ptr<platform::PopupMenu> pType;
  std::shared_ptr<platform::Label> Label5, Label4, Label3;
  std::shared_ptr<platform::PushButton> btnUpdate, btnCancel;

  // Chooses the type's row (case-blind; another type leaves the choice as it is) and fills the
  // note and the references.
  void SetNote(const std::string &type, const std::string &note, const std::string &references);

  void btnUpdate_Pressed();
  void btnCancel_Pressed();

private:
  void Event_Opening();
};
