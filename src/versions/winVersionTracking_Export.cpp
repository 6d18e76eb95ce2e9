// The six change-log exporters of the window.
#include "app/FileTypes.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/MessageDialog.h"
#include "versions/winVersionTracking.h"

// Turns the document in Version into change-log text; the six per-format methods differ only in
// the format they pass to Export. With asText the text is the return value and the save dialog is
// skipped. Otherwise a file is chosen first, the text is then built and written to it, and the
// result is an empty string whether that succeeds, fails or is cancelled.
std::string winVersionTracking::Export(ChangeLog::Formats format, bool asText) {
  const ChangeLog::FormatInfo &info = ChangeLog::Info(format);
  platform::FolderItem file;
  if (!asText) {
    platform::SaveFileDialog dialog;
    auto type = info.Html ? FileTypeGroup1::TextHtml() : FileTypeGroup1::TextPlain();
    dialog.SetFilter(type ? type->ToText() : std::string());
    dialog.SetSuggestedFileName(info.DefaultFileName);
    file = dialog.ShowModal();
    // An empty item ends the export before any text is built.
    if (file.IsEmpty())
      return {};
  }
  std::string text = ChangeLog::Export(format, Version);
  if (asText)
    return text;
  try {
    // Only an IOException becomes a message here; any other exception leaves the method.
    WriteFile(file, text, true);
  } catch (const platform::IOException &e) {
    ShowFailure("The file could not be saved:", e.what());
    return {};
  }
  platform::MessageBox(Localized("ExportSuccess", "Exported Successfully"));
  return {};
}

std::string winVersionTracking::ExportDokuWiki(bool asText) {
  return Export(ChangeLog::Formats::DokuWiki, asText);
}
std::string winVersionTracking::ExportHTML(bool asText) {
  return Export(ChangeLog::Formats::HTML, asText);
}
std::string winVersionTracking::ExportMacUpdate(bool asText) {
  return Export(ChangeLog::Formats::MacUpdate, asText);
}
std::string winVersionTracking::ExportMarkDown(bool asText) {
  return Export(ChangeLog::Formats::MarkDown, asText);
}
std::string winVersionTracking::ExportPlainText(bool asText) {
  return Export(ChangeLog::Formats::PlainText, asText);
}
std::string winVersionTracking::ExportZOVeruvu(bool asText) {
  return Export(ChangeLog::Formats::ZOVeruvus, asText);
}
