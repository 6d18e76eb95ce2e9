/*
 * Supplies the fixed texts of a generated web app and fills the markers and placeholders in them.
 * Except for the single viewport line, a text is written as a table of lines, joined with that
 * text's own line end and kept in a function-local static, so it is built on the first call and
 * the returned reference stays valid until static destruction. The worker and registration scripts
 * each have one table behind both their CR and LF forms, so an edit there changes both. Markers
 * are filled by ReplaceMarkers in one pass, while the caseless functions search with FindCaseless;
 * only ReplaceBodyMarkers and ReplaceScriptMarkers escape their values themselves, other callers
 * must do it first.
 */
#include "generate/AppTemplates.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "platform/core/HTMLEscape.h"
#include "platform/core/Text.h"

using namespace platform;

namespace AppTemplates {

namespace {

// Puts eol between lines but not after the last, so a text that must end with a line end has to
// add it separately. An empty entry still counts as a line: {"a", "", "b"} with "\r" gives
// "a\r\rb".
std::string Lines(std::initializer_list<std::string_view> lines, std::string_view eol) {
  std::string out;
  // A flag rather than a test for an empty result: if the first entry were an empty line, out
  // would still be empty at the second one and its separator would be lost.
  bool first = true;
  for (auto line : lines) {
    if (!first)
      out += eol;
    out += line;
    first = false;
  }
  return out;
}

// A macro because the script lines below join it to their neighbours as adjacent string literals,
// which a string_view constant cannot do. CDNOrigin in the header repeats the same text, so the
// two must be changed together.
#define ZS_CDN "https://cdn.jsdelivr.net/npm"

// The service-worker script, one entry per line.
const std::initializer_list<std::string_view> kServiceWorkerLines = {
    "/* Invoke an application update on all clients upon next load/reload by increasing/changing "
    "the cacheName below. */",
    "var cacheName = '<!--AppVersion-->';",
    "",
    "/* The app's own files, listed by the studio when it generates the app. All of them are "
    "cached, so that the installed app reloads offline. */",
    "var appShell = '<!--AppShellFiles-->'.split('\\n').filter(f => f && f.indexOf('<!--') !== 0);",
    "/* Files cached one by one, so that one that cannot be reached does not stop the "
    "installation: "
    "the project's assets, the outside files its libraries load and the mobile UI kit. */",
    "var extraFiles = '<!--AppExtraFiles-->'.split('\\n').filter(f => f && f.indexOf('<!--') !== "
    "0).concat([",
    "  '" ZS_CDN "/onsenui/css/onsenui.min.css',",
    "  '" ZS_CDN "/onsenui/css/onsen-css-components.min.css',",
    "  '" ZS_CDN "/onsenui/js/onsenui.min.js',",
    "  '" ZS_CDN "/jquery/dist/jquery.min.js'",
    "]);",
    "",
    "/* 1. Save the files to the user's device",
    "   The \"install\" event is called when the ServiceWorker starts up.",
    "   All ServiceWorker code must be inside events. */",
    "self.addEventListener('install', function(e) {",
    "  console.log('install');",
    "  e.waitUntil(",
    "    caches.open(cacheName).then(cache => {",
    "      return cache.addAll(appShell.length ? appShell : ['.', 'index.html']).then(() =>",
    "        Promise.all(extraFiles.map(url => cache.add(url).catch(() => console.log('Not cached: "
    "' + url)))));",
    "    })",
    "  );",
    "});",
    "",
    "/* 2. Remove the caches of earlier versions */",
    "self.addEventListener('activate', function(e) {",
    "  e.waitUntil(",
    "    caches.keys().then(keys => Promise.all(keys.filter(key => key !== cacheName).map(key => "
    "caches.delete(key))))",
    "  );",
    "});",
    "",
    "/* 3. Intercept requests and return the cached version instead for faster loading */",
    "self.addEventListener('fetch', function(e) {",
    "  e.respondWith(",
    "    /* check if this file exists in the cache (a query such as ?platform=android aside) */",
    "    caches.match(e.request, {ignoreSearch: true})",
    "      /* Return the cached file, or else try to get it from the server */",
    "      .then(response => response || fetch(e.request))",
    "  );",
    "});",
};

// The registration script, one entry per line.
const std::initializer_list<std::string_view> kRegistrationLines = {
    "let deferredPrompt = null;",
    "var cacheName = '<!--AppVersion-->';",
    "var appName = \"<!--AppName-->\";",
    "",
    "window.addEventListener('beforeinstallprompt', (e) => {",
    "\t/* Prevent Chrome 67 and earlier from automatically showing the prompt */",
    "\te.preventDefault();",
    "\t/* Stash the event so it can be triggered later. */",
    "\tdeferredPrompt = e;",
    "});",
    "",
    "async function install() {",
    "\tif (deferredPrompt) {",
    "\t\tdeferredPrompt.prompt();",
    "\t\tconsole.log(deferredPrompt)",
    "\t\tdeferredPrompt.userChoice.then(function(choiceResult){",
    "",
    "\t\tif (choiceResult.outcome === 'accepted') {",
    "\t\t\tconsole.log('Your PWA has been installed');",
    "\t\t} else {",
    "\t\t\tconsole.log('User chose to not install your PWA');",
    "\t\t}",
    "",
    "\t\tdeferredPrompt = null;",
    "\t\t});",
    "\t}",
    "}",
    "",
    "",
    "var application = document;",
    "",
    "  if('serviceWorker' in navigator) {",
    "    navigator.serviceWorker.register('./service-worker.js')",
    "      .then(registration => {",
    "        console.log(\"Service Worker Registered\");",
    "",
    "        /* We don't want to check for updates on first load or we will get a false positive. "
    "registration = active will be false on first load. */",
    "        if(registration.active) {",
    "          /* Check if an updated sw.js was found */",
    "          registration.addEventListener('updatefound', () => {",
    "            console.log('Update found. Waiting for install to complete.');",
    "            const installingWorker = registration.installing;",
    "",
    "            /* Watch for changes to the worker's state. Once it is \"installed\", our cache "
    "has "
    "been updated with our new files, so we can prompt the user to instantly reload. */",
    "            installingWorker.addEventListener('statechange', () => {",
    "              if(installingWorker.state === 'installed') {",
    "                console.log('Install complete. Triggering update prompt.');",
    "                onUpdateFound();",
    "              }",
    "            });",
    "          });",
    "        }",
    "      })",
    "      .catch(e => console.log(e));",
    "  }",
    "",
    "var UpdateTriggered = false;",
    "",
    "  function onUpdateFound() {",
    "",
    "   if (UpdateTriggered == false) {",
    "    UpdateTriggered = true;",
    "    ons.notification.confirm('An application update is available. Do you want to update "
    "now?')",
    "      .then(buttonIndex => {",
    "        if(buttonIndex === 1) {",
    "          location.reload();",
    "        }",
    "      });",
    "   }",
    "",
    "  }",
};

} // namespace

// Ends right after "$header" and its two trailing spaces, without a line end, so the text put
// there continues on that line. The test pins the result at 497 bytes and 15 lines; an edit here
// needs new figures there, and the same goes for the other texts in its table.
const std::string &PageTemplate() {
  static const std::string text = Lines(
      {
          "<!DOCTYPE html>",
          "<html lang=\"en\">",
          "<head>",
          "  <title>$title</title>",
          "  <meta charset=\"utf-8\">",
          "  <meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">",
          "  <link rel=\"shortcut icon\" href=\"app.ico\">",
          "  <meta http-equiv=\"cache-control\" content=\"max-age=0\" />",
          "  <meta http-equiv=\"cache-control\" content=\"no-store\" />",
          "  <meta http-equiv=\"expires\" content=\"-1\" />",
          "  <meta http-equiv=\"expires\" content=\"Tue, 01 Jan 1980 1:00:00 GMT\" />",
          "  <meta http-equiv=\"pragma\" content=\"no-cache\" />",
          "",
          "",
          "  $header  ",
      },
      "\r\n");
  return text;
}

// The order inside the block matters. The first script saves the console's own functions before
// replacing them, and each replacement sends its first argument to the host, then passes all
// arguments to the saved function. The error listener in the second script reports through
// console.error, so its five lines reach the host by way of that hook. Each script needs its own
// check for executeInHost; the one without braces covers just the addEventListener statement.
const std::string &ConsoleHookBlock() {
  static const std::string text = Lines(
      {
          "<style>",
          ".selected{",
          "-webkit-transition: all 0.30s ease-in-out;",
          "-moz-transition: all 0.30s ease-in-out;",
          "-ms-transition: all 0.30s ease-in-out;",
          "-o-transition: all 0.30s ease-in-out;",
          "box-shadow: 0 0 5px rgba(81, 203, 238, 1);",
          "padding: 0px 0px 0px 0px;",
          "margin: 5px 1px 3px 0px;",
          "border: 5px solid rgba(81, 203, 238, 1);",
          "}",
          "</style>",
          "",
          "<script>",
          "",
          // Only the studio's own viewers give the page the bridge: a browser that gets this page
          // from the server keeps its console as it is.
          "if (typeof executeInHost === 'function') {",
          "  var _log = console.log;",
          "  var _error = console.error;",
          "  var _warning = console.warn;",
          "",
          "  console.error = function(errMessage){",
          "\t\t\texecuteInHost('error', errMessage );",
          "\t\t\t_error.apply(console,arguments);",
          "  };",
          "",
          "  console.log = function(logMessage){",
          "\t\t\texecuteInHost('log', logMessage );",
          "            _log.apply(console,arguments);",
          "  };",
          "",
          "  console.warn = function(warnMessage){",
          "\t\t\texecuteInHost('warning', warnMessage );",
          "            _warning.apply(console,arguments);",
          "  };",
          "}",
          "</script>",
          "",
          "<script type=\"text/javascript\">",
          // An error event may carry no error object (a script from another origin, a plain
          // ErrorEvent): the listener then names it "Error" and gives the event's message.
          "if (typeof executeInHost === 'function')",
          "window.addEventListener('error', function(event) { ",
          "console.error(\"======== \" + (event.error ? event.error.name : \"Error\") + \" "
          "========\"); ",
          "console.error(\"Error Message: \" + event.message); ",
          "console.error(\"Error Source: \" + event.filename); ",
          "console.error(\"Error Location: Line #\" + event.lineno + \" : Column #\" + "
          "event.colno); ",
          "console.error(\"Error Stack: \" + (event.error ? event.error.stack : event.message)); ",
          "})",
          "</script>",
      },
      "\r\n");
  return text;
}

// Holds no line end, so it can stand alone or be joined with the manifest link by ViewportLines.
const std::string &ViewportLine() {
  static const std::string text = "<meta name=\"viewport\" content=\"user-scalable=no, "
                                  "width=device-width, initial-scale=1.0, maximum-scale=1.0\">";
  return text;
}

const std::string &ViewportLines() {
  // The list holds only a view of the string from ViewportLine. That is enough, since that string
  // is itself static and Lines copies the characters.
  static const std::string text =
      Lines({ViewportLine(), "  <link rel=\"manifest\" href=\"manifest.json\">"}, "\r");
  return text;
}

// Placeholders carry the "$" in front here, unlike the manifest's. They all stand inside quoted
// attribute values, so a value must be escaped for HTML, quotes included, before it is put in.
const std::string &HeadBlockTemplate() {
  static const std::string text = Lines(
      {
          "  <link rel=\"icon\" type=\"image/png\" sizes=\"16x16\" href=\"img/slogo-16.png\">",
          "  <link rel=\"icon\" type=\"image/png\" sizes=\"32x32\" href=\"img/slogo-32.png\">",
          "  <meta name=\"apple-mobile-web-app-capable\" content=\"yes\">",
          "  <meta name=\"apple-mobile-web-app-status-bar-style\" content=\"$statusbarcolor\">",
          "  <meta name=\"apple-mobile-web-app-title\" content=\"$appname\">",
          "  <link rel=\"apple-touch-startup-image\" href=\"img/640x1136.png\" "
          "media=\"(device-width: 320px) and (device-height: 568px) and "
          "(-webkit-device-pixel-ratio: 2) and (orientation: portrait)\">",
          "  <link rel=\"apple-touch-startup-image\" href=\"img/750x1294.png\" "
          "media=\"(device-width: 375px) and (device-height: 667px) and "
          "(-webkit-device-pixel-ratio: 2) and (orientation: portrait)\">",
          "  <link rel=\"apple-touch-startup-image\" href=\"img/1242x2148.png\" "
          "media=\"(device-width: 414px) and (device-height: 736px) and "
          "(-webkit-device-pixel-ratio: 3) and (orientation: portrait)\">",
          "  <link rel=\"apple-touch-startup-image\" href=\"img/1125x2436.png\" "
          "media=\"(device-width: 375px) and (device-height: 812px) and "
          "(-webkit-device-pixel-ratio: 3) and (orientation: portrait)\">",
          "  <link rel=\"apple-touch-startup-image\" href=\"img/1536x2048.png\" "
          "media=\"(min-device-width: 768px) and (max-device-width: 1024px) and "
          "(-webkit-min-device-pixel-ratio: 2) and (orientation: portrait)\">",
          "  <link rel=\"apple-touch-startup-image\" href=\"img/1668x2224.png\" "
          "media=\"(min-device-width: 834px) and (max-device-width: 834px) and "
          "(-webkit-min-device-pixel-ratio: 2) and (orientation: portrait)\">",
          "  <link rel=\"apple-touch-startup-image\" href=\"img/2048x2732.png\" "
          "media=\"(min-device-width: 1024px) and (max-device-width: 1024px) and "
          "(-webkit-min-device-pixel-ratio: 2) and (orientation: portrait)\">",
          "  <link rel=\"apple-touch-icon\" sizes=\"192x192\" href=\"img/slogo-192.png\">",
          "  <link rel=\"mask-icon\" href=\"img/slogo-32.png\" color=\"#6F6F6F\">",
          "  <meta name=\"msapplication-TileColor\" content=\"$tilecolor\">",
          "  <meta name=\"theme-color\" content=\"$themecolor\">",
      },
      "\r");
  return text;
}

// Here the "$" follows the placeholder's name. "name$" occurs twice, for the name and the short
// name, so it needs a replacement of every occurrence. The values land inside JSON strings and
// must be escaped as such, for example with EscapeJSONString. CR counts as white space in JSON, so
// the line ends do not disturb a parser.
const std::string &ManifestTemplate() {
  static const std::string text = Lines(
      {
          "{",
          "\t\"name\": \"name$\",",
          "\t\"short_name\": \"name$\",",
          "\t\"description\": \"description$\",",
          "\t\"scope\": \".\",",
          "\t\"start_url\": \".\",",
          "\t\"display\": \"display$\",",
          "\t\"orientation\": \"orientation$\",",
          "\t\"theme_color\": \"themecolor$\",",
          "\t\"background_color\": \"background$\",",
          "\t\"type\": \"privileged\",",
          "\t\"icons\": [",
          "\t{",
          "\t\t\"src\": \"img/slogo-48.png\",",
          "\t\t\"type\": \"image/png\",",
          "\t\t\"sizes\": \"48x48\"",
          "\t},",
          "\t{",
          "\t\t\"src\": \"img/slogo-96.png\",",
          "\t\t\"type\": \"image/png\",",
          "\t\t\"sizes\": \"96x96\"",
          "\t},",
          "\t{",
          "\t\t\"src\": \"img/slogo-144.png\",",
          "\t\t\"type\": \"image/png\",",
          "\t\t\"sizes\": \"144x144\"",
          "\t},",
          "\t{",
          "\t\t\"src\": \"img/slogo-192.png\",",
          "\t\t\"sizes\": \"192x192\",",
          "\t\t\"type\": \"image/png\"",
          "\t},",
          "\t{",
          "\t\t\"src\": \"img/slogo-512.png\",",
          "\t\t\"sizes\": \"512x512\",",
          "\t\t\"type\": \"image/png\"",
          "\t}",
          "\t],",
          "\t\t\"permissions\": {",
          "\t\t\"audio-capture\" : {\"description\" : \"Audio capture\"},",
          "\t\t\"speech-recognition\" : {\"description\" : \"Speech recognition\"},",
          "\t\t\"video-capture\": {\"description\": \"Required to capture video using "
          "getUserMedia()\"},",
          "\t\t\"browser\": {\"description\" : \"Allows an iframe element to be turned into an "
          "embedded web browser\"},",
          "\t\t\"camera\": {\"description\" : \"Camera capture\"},",
          "\t\t\"geolocation\": {\"description\" : \"GPS capture\"}",
          "\t\t}",
          "}",
      },
      "\r");
  return text;
}

// The two file list markers are not among those ReplaceScriptMarkers fills. While one is unfilled,
// the script's own filter drops it because it begins with "<!--"; an empty appShell then falls
// back to '.' and 'index.html'. The cache is named after the version, and the activate step
// deletes every cache of another name, so a new version is what retires the old files.
const std::string &ServiceWorkerTemplate() {
  static const std::string text = Lines(kServiceWorkerLines, "\r");
  return text;
}

// The script registers './service-worker.js', so the worker text must be served under that name
// beside the page. The update prompt is only wired up when a worker was already active, and
// UpdateTriggered keeps it from being shown twice before a reload.
const std::string &RegistrationTemplate() {
  static const std::string text = Lines(kRegistrationLines, "\r");
  return text;
}

// The page's starting worker: the template's lines with line feeds, an empty line between the
// first comment and the install listener, and a line end after the last line.
const std::string &ServiceWorkerAtCreation() {
  static const std::string text = [] {
    std::string out;
    for (std::string_view line : kServiceWorkerLines) {
      out += line;
      out += "\n";
      // Compares the whole line, its three leading spaces included. If that entry in the table is
      // reworded, this test must follow, or the empty line before the install listener silently
      // disappears.
      if (line == "   All ServiceWorker code must be inside events. */")
        out += "\n";
    }
    return out;
  }();
  return text;
}

const std::string &RegistrationAtCreation() {
  // Lines leaves the last line open, so the first of the five line feeds ends it and the other
  // four make empty lines. The test compares against exactly this tail.
  static const std::string text = Lines(kRegistrationLines, "\n") + "\n\n\n\n\n";
  return text;
}

// Both quote kinds are escaped along with "<", ">" and "&", as the test shows, so the result fits
// attribute values as well as element text.
std::string EscapeHTML(std::string_view text) {
  return EscapeHTMLText(text);
}

namespace {
void AppendUnicodeEscape(std::string &out, unsigned code) {
  static const char *hex = "0123456789abcdef";
  out += "\\u00";
  out += hex[(code >> 4) & 15];
  out += hex[code & 15];
}
} // namespace

// Escapes both quote kinds because the registration script holds the version in single quotes and
// the app name in double quotes. The surrounding quotes are not added. Works on UTF-8 bytes: apart
// from the two line separators handled below, bytes from 0x80 up are copied unchanged.
std::string EscapeScriptString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, a byte such as 0xE2 would be negative: it would miss the comparison
    // with 0xE2 and pass the one for values below 0x20. The cast prevents both.
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '\'':
      out += "\\'";
      break;
    case '"':
      out += "\\\"";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    case '<':
      out += "\\u003c";
      break; // no "</script>" or "<!--" inside an inline script
    case '>':
      // Keeps "-->" out of the result, the counterpart of the "<!--" that the case above breaks
      // up.
      out += "\\u003e";
      break;
    default:
      // U+2028 and U+2029 end a line inside older script strings.
      if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
          (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
           static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
        // In UTF-8 the two characters are E2 80 A8 and E2 80 A9, so the third byte decides which
        // escape is written. The length check in the condition keeps a sequence cut off at the end
        // of the text from being read past; its bytes are copied as they are.
        out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
        // Skips the two continuation bytes; the loop's own step then moves past the first one.
        i += 2;
      } else if (c < 0x20) {
        AppendUnicodeEscape(out, c);
      } else {
        out += static_cast<char>(c);
      }
    }
  }
  return out;
}

// Differs from EscapeScriptString on purpose-relevant points: a single quote stays as it is, since
// JSON has no \' escape, and "<", ">" and the separators U+2028 and U+2029 stay too, since JSON
// allows them in strings. The two functions are therefore not interchangeable.
std::string EscapeJSONString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '"':
      out += "\\\"";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      if (c < 0x20)
        AppendUnicodeEscape(out, c);
      else
        out += ch;
    }
  }
  return out;
}

// There is no default case: None leaves the switch and reaches the plain copy at the end. A new
// enumerator without a case of its own would end up there too and be written unescaped.
std::string Escape(std::string_view text, Escaping escaping) {
  switch (escaping) {
  case Escaping::HTML:
    return EscapeHTML(text);
  case Escaping::Script:
    return EscapeScriptString(text);
  case Escaping::None:
    break;
  }
  return std::string(text);
}

namespace {

// Changes only A to Z, by adding 32 ('A' is 65, 'a' is 97). Unlike std::tolower it depends on no
// locale and accepts negative char values, so the bytes of multi-byte UTF-8 characters pass
// through unharmed.
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// An empty string counts as ASCII, which is why FindCaseless still has to deal with an empty
// needle after this test.
bool IsAsciiText(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  return true;
}

// Returns false when the needle would run past the end of the text, so callers may pass a position
// close to or just beyond the end. Only ASCII letters are compared without regard to case.
bool MatchesAt(std::string_view text, size_t at, std::string_view needle) {
  if (at + needle.size() > text.size())
    return false;
  for (size_t i = 0; i < needle.size(); ++i)
    if (AsciiLower(text[at + i]) != AsciiLower(needle[i]))
      return false;
  return true;
}

// Replaces every marker of the list in one pass over the text; values are never searched again.
std::string
ReplaceMarkers(std::string_view text,
               std::initializer_list<std::pair<std::string_view, std::string_view>> markers) {
  // done is the position in text up to which everything has been carried over to out. For
  // "x<!--AppName-->y" with the value "A", the marker is found at 1 and its name at 5; "x" and "A"
  // are appended, done becomes 5 + 7 + 3 = 15, and the tail "y" follows at the end.
  std::string out;
  size_t done = 0;
  for (size_t at = text.find("<!--"); at != std::string_view::npos; at = text.find("<!--", at)) {
    // One space after "<!--" selects the spaced form, which then also requires a space before
    // "-->". Mixed forms such as "<!-- AppName-->" are left alone.
    const bool spaced = at + 4 < text.size() && text[at + 4] == ' ';
    const size_t nameAt = at + (spaced ? 5 : 4);
    bool replaced = false;
    for (const auto &[name, value] : markers) {
      const std::string_view close = spaced ? " -->" : "-->";
      // The order of the two tests matters: once MatchesAt has succeeded, the name lies inside the
      // text, so the start given to substr cannot exceed its size and substr cannot throw.
      // Requiring the close right after the name also keeps a name from matching the beginning of
      // a longer one.
      if (MatchesAt(text, nameAt, name) &&
          text.substr(nameAt + name.size(), close.size()) == close) {
        if (out.empty())
          out.reserve(text.size() + 256);
        out.append(text.substr(done, at - done));
        out.append(value);
        // Both move past the marker in the source text. The search goes on from there and never
        // looks at out, so a value that itself reads like a marker is kept literally.
        at = done = nameAt + name.size() + close.size();
        replaced = true;
        break;
      }
    }
    // Steps over the "<!--" just examined; without this the next find would return the same
    // position forever. Only these four characters are skipped, so a marker directly after them is
    // still found.
    if (!replaced)
      at += 4;
  }
  // Any replacement sets done beyond the marker's opening and closing characters, so zero can only
  // mean that nothing was replaced.
  if (done == 0)
    return std::string(text);
  out.append(text.substr(done));
  return out;
}

} // namespace

// Looks for both cases of the needle's first character with memchr and compares the rest only at
// those places. Needles with non-ASCII characters go to FindCI instead, because AsciiLower cannot
// fold them.
size_t FindCaseless(std::string_view text, std::string_view needle, size_t from) {
  if (!IsAsciiText(needle))
    return FindCI(text, needle, from);
  // An empty needle matches at from itself as long as that is within the text or at its end. It
  // has to be settled here, before needle[0] is read.
  if (needle.empty())
    return from <= text.size() ? from : npos;
  const char lower = AsciiLower(needle[0]);
  const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 32) : lower;
  // The loop visits only starts where the whole needle still fits, and both memchr calls are
  // limited to the same range. With 10 characters of text, a needle of 4 and at 0, that is 10 - 0
  // - 4 + 1 = 7 starts, positions 0 to 6.
  for (size_t at = from; at + needle.size() <= text.size(); ++at) {
    // Skip ahead to the next possible first character.
    const char *p = static_cast<const char *>(
        std::memchr(text.data() + at, lower, text.size() - at - needle.size() + 1));
    // If the first character is not a letter, as with the "$" of a placeholder, both cases are the
    // same and a second scan would find nothing new.
    const char *q = lower == upper
                        ? nullptr
                        : static_cast<const char *>(std::memchr(
                              text.data() + at, upper, text.size() - at - needle.size() + 1));
    if (!p && !q)
      return npos;
    // Takes the nearer of the two hits, or the only one. Picking the farther one could jump over a
    // match in the other case.
    const char *first = !p ? q : !q ? p : std::min(p, q);
    // Moves the loop to the candidate itself, so that after a failed comparison the loop's step
    // continues with the character right behind it.
    at = static_cast<size_t>(first - text.data());
    if (MatchesAt(text, at, needle))
      return at;
  }
  return npos;
}

std::string ReplaceAllCaseless(std::string_view text, std::string_view from, std::string_view to) {
  // An empty needle would match at the same position again and again without moving done, and the
  // loop would never end.
  if (from.empty())
    return std::string(text);
  std::string out;
  size_t done = 0;
  // Searches the source text from done and never the output, so matches do not overlap and a
  // replacement that contains from is not replaced again. Replacing "aa" by "b" in "aAa" matches
  // at 0, sets done to 2 and gives "ba".
  for (size_t at = FindCaseless(text, from); at != npos; at = FindCaseless(text, from, done)) {
    out.append(text.substr(done, at - done));
    out.append(to);
    done = at + from.size();
  }
  out.append(text.substr(done));
  return out;
}

// Takes the bare name, without the "<!--" and "-->" around it. The value goes in unescaped, so the
// caller has to make it fit the text that receives it.
std::string ReplaceMarker(std::string_view text, std::string_view name, std::string_view value) {
  return ReplaceMarkers(text, {{name, value}});
}

std::string ReplaceBodyMarkers(std::string_view body, std::string_view appName,
                               std::string_view version) {
  // Only the name and the version are escaped; the platform scripts are markup and must go in as
  // they are. The marker list holds views of these two strings, which have to outlive the call
  // below.
  const std::string name = EscapeHTML(appName), ver = EscapeHTML(version);
  return ReplaceMarkers(body, {{"AppName", name},
                               {"AppVersion", ver},
                               {"ForceAndroid", AndroidPlatformScript},
                               {"ForceiOS", IOSPlatformScript}});
}

std::string ReplaceScriptMarkers(std::string_view script, std::string_view appName,
                                 std::string_view version) {
  // The template texts supply the quotes around both markers, so only the inside of the string
  // literals is escaped here. Since ReplaceMarkers makes a single pass, the order of the list does
  // not affect the result.
  const std::string name = EscapeScriptString(appName), ver = EscapeScriptString(version);
  return ReplaceMarkers(script, {{"AppVersion", ver}, {"AppName", name}});
}

// Later occurrences stay: replacing "$TITLE" by "x" in "$Title $title" gives "x $title". An empty
// from, or one that is not found, returns an unchanged copy. For an empty from the search does
// report a position, so that case needs its own test.
std::string ReplaceFirstCI(std::string_view text, std::string_view from, std::string_view to) {
  size_t at = FindCaseless(text, from);
  if (from.empty() || at == npos)
    return std::string(text);
  std::string out;
  out.reserve(text.size() + to.size());
  out.append(text.substr(0, at));
  out.append(to);
  out.append(text.substr(at + from.size()));
  return out;
}

} // namespace AppTemplates
