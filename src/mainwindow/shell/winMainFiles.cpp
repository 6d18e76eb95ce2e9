// The main window's whole-file routines, the removal question and the picture scaler.
#include <cmath>

#include "mainwindow/shell/winMain.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Picture.h"
#include "platform/io/BinaryStream.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"

namespace {
// Reads and writes whole text files for the main window, and adds a yes-or-no removal question and
// a picture scaler. The routines share no state and can be called in any order. The two writers
// turn an I/O error into a message box, while the loader turns every failure into an empty string
// without telling the user.
constexpr size_t kPiece = 100000000;
}

// An empty item gives false without a message, whereas a failed write gives false after one.
// Exceptions other than IOException pass through to the caller.
bool winMain::WriteToFile(const platform::FolderItem &file, const std::string &text) {
  if (file.IsEmpty())
    return false;
  try {
    // Written beside the target and renamed over it: a failed write leaves the old file whole.
    platform::WriteTextFile(file, text);
    return true;
  } catch (const platform::IOException &) {
    platform::MessageBox(LocalizeString(
        "ErrorWriting",
        "There was an error writing to this path. Please save the file to a writable path."));
    return false;
  }
}

// The caller gets no result: an empty item is ignored silently, and an I/O error is only shown to
// the user.
void winMain::AppendToFile(const platform::FolderItem &file, const std::string &text) {
  if (file.IsEmpty())
    return;
  try {
    auto out = platform::TextOutputStream::Append(file);
    out->Write(text);
    // The line end follows the text, so the next append starts on a fresh line. Text that already
    // ends in a newline leaves a blank line behind it.
    out->Write("\n");
    out->Close();
  } catch (const platform::IOException &) {
    platform::MessageBox(LocalizeString(
        "ErrorWriting",
        "There was an error writing to this path. Please save the file to a writable path."));
  }
}

// An empty result is ambiguous: it stands for an empty file as well as for a missing one, a folder
// or a failed read.
std::string winMain::FastLoadFile(const platform::FolderItem &file) {
  try {
    // The file must be writeable too, so a read-only file also loads as an empty string.
    if (file.IsEmpty() || !file.Exists() || file.IsFolder() ||
        !(file.IsReadable() && file.IsWriteable()))
      return {};
    auto in = platform::BinaryStream::Open(file, true);
    if (!in)
      return {};
    std::string text;
    // A file of 250,000,000 bytes takes at least three reads, because one read asks for at most
    // kPiece.
    while (!in->EndOfFile()) {
      std::string piece = in->Read(kPiece);
      // An empty piece ends the loop even if the stream has not reported its end, which would
      // otherwise repeat forever.
      if (piece.empty())
        break;
      text += piece;
    }
    in->Close();
    // Pending events run here, before the caller has the text, so other handlers may change the
    // window's state during this call.
    platform::Runtime::DoEvents();
    return text;
  } catch (...) {
    return {};
  }
}

bool winMain::AskToDeleteItem() {
  platform::MessageDialog d;
  d.SetIconType(platform::MessageDialog::IconTypes::Caution);
  d.ActionButton->SetCaption(LocalizeString("YesRemove", "Yes, Remove"));
  // Refusal uses the alternate button instead of the cancel button, which stays hidden.
  d.CancelButton->SetVisible(false);
  d.AlternateActionButton->SetVisible(true);
  d.AlternateActionButton->SetCaption(LocalizeString("NoCancel", "No, Cancel"));
  d.SetMessage(LocalizeString("ConfirmRemove", "Are you sure you want to remove this?"));
  d.SetExplanation(LocalizeString("ConfirmRemoveExplanation",
                                  "Removing this item will be permanent and cannot be undone."));
  // Escape and the close box answer no button: only the action removes.
  auto pressed = d.ShowModal();
  return pressed && pressed == d.ActionButton;
}

// Scales to fit a square of the given size, keeping the proportions; smaller pictures are
// enlarged. With size 100, a 400 by 200 source becomes 100 by 50. A null source gives null.
std::shared_ptr<platform::Picture>
winMain::ThumbnailImage(const std::shared_ptr<platform::Picture> &source, int64_t size) {
  if (!source)
    return nullptr;
  const double w = source->Width(), h = source->Height();
  int64_t newW, newH;
  if (h >= w) {
    newW = static_cast<int64_t>(std::trunc((w / h) * static_cast<double>(size)));
    newH = size;
  } else {
    newW = size;
    newH = static_cast<int64_t>(std::trunc((h / w) * static_cast<double>(size)));
  }
  auto inRange = [](int64_t side) { return side >= 1 && side <= platform::Picture::MaxSide; };
  // The longer side equals size, so a bad size always arrives here and throws. With a good size,
  // the shorter side was cut to 0: 1000 by 5 at size 100 gives a height of 0.5, truncated to 0.
  // Such a picture is stretched to the full square instead.
  if (!inRange(newW) || !inRange(newH)) {
    if (!inRange(size))
      throw platform::OutOfBoundsException("A picture side must lie between 1 and 32767");
    newW = newH = size;
  }
  auto result = std::make_shared<platform::Picture>(static_cast<int>(newW), static_cast<int>(newH));
  result->Graphics().DrawPicture(*source, 0, 0, static_cast<double>(newW),
                                 static_cast<double>(newH), 0, 0, w, h);
  return result;
}
