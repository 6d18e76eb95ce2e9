#pragma once
// The fixed texts of the generated web app: the page template, the console hook of the studio's
// own viewers, the viewport lines, the head block, the manifest template, the element forms and
// footers, the two service-worker templates and the markers a view's markup may hold. Each text
// keeps its own line ends; nothing is normalised.
#include <string>
#include <string_view>

namespace AppTemplates {

// CR LF; "$title" and "$header" are replaced at their first occurrence only.
const std::string &PageTemplate();
// CR LF; ends the head of the pages built for the studio's own viewers. It hooks the console only
// where the viewer's bridge is there: a browser that gets such a page from the server keeps its
// own console.
const std::string &ConsoleHookBlock();
// CR; opens the head block while the mobile viewport is on: the viewport line, then the link of
// "manifest.json".
const std::string &ViewportLines();
// The first of them alone, for a page served without a manifest.
const std::string &ViewportLine();
// CR; "$statusbarcolor", "$appname", "$tilecolor", "$themecolor".
const std::string &HeadBlockTemplate();
// CR; "name$", "description$", "display$", "orientation$", "themecolor$", "background$".
const std::string &ManifestTemplate();

// The service-worker script and its registration script as the template button writes them (CR
// line ends, none after the last line), and as the page shows them when it is made (LF).
const std::string &ServiceWorkerTemplate();
const std::string &RegistrationTemplate();
const std::string &ServiceWorkerAtCreation();
const std::string &RegistrationAtCreation();

inline constexpr std::string_view AndroidPlatformScript =
    "<script>ons.platform.select('android');</script>";
inline constexpr std::string_view IOSPlatformScript =
    "<script>ons.platform.select('ios');</script>";
inline constexpr std::string_view ScriptLink = "<script src=\"assets/app-scripts.js\"></script>";
inline constexpr std::string_view StylesheetLink =
    "<link rel=\"stylesheet\" href=\"assets/app-styles.css\">";
inline constexpr std::string_view HeadEndBodyStart = "</head><body>";
inline constexpr std::string_view PageFooter = "</body>\r</html>";
inline constexpr std::string_view CordovaFooter =
    "<script src=\"cordova.js\"></script>\r</body>\r</html>";
inline constexpr std::string_view EmptyTitle = "<title></title>";

// Filled in by the generator in the service-worker text: the app's own files, and the files
// cached one by one (the project's assets and the outside files its libraries load), each list
// as one script string with the names separated by line feeds.
inline constexpr std::string_view AppShellFilesMarker = "<!--AppShellFiles-->";
inline constexpr std::string_view AppExtraFilesMarker = "<!--AppExtraFiles-->";

// The origin of the public package CDN that the service-worker template caches from.
inline constexpr std::string_view CDNOrigin = "https://cdn.jsdelivr.net/npm";

// How a value is written into the text that receives it.
enum class Escaping { None, HTML, Script };
std::string EscapeHTML(std::string_view text);
// The inside of a script string literal in either quote kind, safe inside a script element too.
std::string EscapeScriptString(std::string_view text);
// The inside of a JSON string literal.
std::string EscapeJSONString(std::string_view text);
std::string Escape(std::string_view text, Escaping escaping);

// Replaces every occurrence of both forms of a marker ("<!--Name-->" and "<!-- Name -->"),
// without regard to case.
std::string ReplaceMarker(std::string_view text, std::string_view name, std::string_view value);

// The body markers of a view's markup in their order: the app name, the version (both
// HTML-escaped), then the two platform scripts.
std::string ReplaceBodyMarkers(std::string_view body, std::string_view appName,
                               std::string_view version);
// The markers of the two service-worker texts: the version, then the name, string-escaped.
std::string ReplaceScriptMarkers(std::string_view script, std::string_view appName,
                                 std::string_view version);

// Replaces the first occurrence (without regard to case) only.
std::string ReplaceFirstCI(std::string_view text, std::string_view from, std::string_view to);

// The first match at or after from, without regard to case; fast for the ASCII markers and
// placeholders of these texts (other needles go through the platform's Unicode comparison).
size_t FindCaseless(std::string_view text, std::string_view needle, size_t from = 0);
std::string ReplaceAllCaseless(std::string_view text, std::string_view from, std::string_view to);

} // namespace AppTemplates
