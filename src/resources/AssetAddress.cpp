/*
 * Turns an asset's name and bytes into text that a page can hold. The type comes from the name and
 * picks the form in InlinedAsset; AssetDataAddress lets just the previewed types through, and
 * AssetPreviewPage puts its result into an image tag. Nothing is kept between calls.
 */
#include "resources/AssetAddress.h"

#include "platform/core/Encoding.h"
#include "platform/core/Text.h"

namespace resources {

std::string AssetType(std::string_view name) {
  size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

bool IsPreviewedType(std::string_view type) {
  for (const char *kind : {"png", "jpg", "jpeg", "gif", "svg"})
    if (platform::EqualsCI(type, kind))
      return true;
  return false;
}

std::string InlinedAsset(std::string_view name, std::string_view bytes) {
  const std::string type = platform::Lowercase(AssetType(name));
  // svg is a previewed type too, so it has to be taken before that branch, which would write it as
  // Base64.
  if (type == "svg")
    return "data:image/svg+xml," +
           platform::EncodeURLComponent(platform::ReplaceLineEndings(bytes, " "));
  if (type == "pdf")
    return "data:application/pdf;base64," + platform::EncodeBase64(bytes);
  if (IsPreviewedType(type))
    return "data:image/" + type + ";base64," + platform::EncodeBase64(bytes);
  return std::string(bytes);
}

std::string AssetDataAddress(std::string_view name, std::string_view bytes) {
  // A pdf has an inline form but is no previewed type, so its address is empty here.
  return IsPreviewedType(AssetType(name)) ? InlinedAsset(name, bytes) : std::string();
}

std::string AssetPreviewPage(std::string_view name, std::string_view bytes) {
  return "<style>html{overflow:hidden}</style><center><div style=\"height:140px; width:200px; "
         "overflow: hidden;\"><img src=\"" +
         AssetDataAddress(name, bytes) +
         "\" style=\"width:180px; height:140px;object-fit: scale-down;\"/></div></center>";
}

std::string AssetNameFromAddress(std::string_view address) {
  size_t slash = address.rfind('/');
  return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

} // namespace resources
