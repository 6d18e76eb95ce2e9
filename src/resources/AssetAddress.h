#pragma once
// How an asset is shown and named: its type, its data address (the picture well and the live
// preview use the same one), the picture well's page and the name of a downloaded address.
#include <string>
#include <string_view>

namespace resources {

// The part of the name after its last "." (the whole name without one).
std::string AssetType(std::string_view name);
// png, jpg, jpeg, gif or svg, ignoring case: the types the picture well previews.
bool IsPreviewedType(std::string_view type);
// What a reference "assets/<name>" becomes wherever a page holds its assets inline (the
// generator's one-page document, the live preview, the picture well): for png, jpg, jpeg and
// gif "data:image/<type>;base64," and the Base64 bytes, for pdf "data:application/pdf;base64,"
// and the bytes, for svg "data:image/svg+xml," and the text with each line end turned into a
// blank, percent-encoded (quotes and angle brackets included); any other type: the bytes as
// they are.
std::string InlinedAsset(std::string_view name, std::string_view bytes);
// InlinedAsset for the types the picture well previews; empty for any other type.
std::string AssetDataAddress(std::string_view name, std::string_view bytes);
// The picture well's page for an asset.
std::string AssetPreviewPage(std::string_view name, std::string_view bytes);
// A downloaded address's asset name: the text after its last "/" (query and fragment kept).
std::string AssetNameFromAddress(std::string_view address);

} // namespace resources
