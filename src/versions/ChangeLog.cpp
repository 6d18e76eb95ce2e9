/*
 * Turns a version-tracking JSON document into change-log text. Export reads the document through
 * VersionsOf into plain Version and Change records, so the code for the formats meets no JSON.
 * Lines then appends each version's text elements for the chosen format, and Export joins them in
 * one pass. Line ends go only between elements, so a format ends its block with an empty element
 * to get a line end after its last line.
 */
#include "versions/ChangeLog.h"

namespace ChangeLog {

const std::vector<FormatInfo> &AllFormats() {
  static const std::vector<FormatInfo> formats = {
      {Formats::DokuWiki, "DokuWiki", "untitled-dokuwiki.txt", false},
      {Formats::HTML, "HTML", "untitled.html", true},
      {Formats::MacUpdate, "MacUpdate", "untitled-MacUpdate.txt", false},
      {Formats::MarkDown, "MarkDown", "untitled-markdown.md", false},
      {Formats::PlainText, "Plain Text", "untitled.txt", false},
      {Formats::ZOVeruvus, "ZOVeruvus", "untitled-zoveruvu.html", true},
  };
  return formats;
}

// A format that the table lacks gets the first entry, DokuWiki. The result refers into the static
// table, so it stays valid for the whole run, and the table must not become empty.
const FormatInfo &Info(Formats format) {
  for (const FormatInfo &f : AllFormats())
    if (f.Format == format)
      return f;
  return AllFormats().front();
}

const std::string &ZOVeruvusHead() {
  // The style rules carry no "\r" between their pieces and so form one long line. Export's join
  // adds a "\n" after the final "\r", which makes that one line end CR LF.
  static const std::string head =
      "<!DOCTYPE html>\r"
      "<html>\r"
      "\t<head>\r"
      "\t\t<meta charset=\"UTF-8\">\r"
      "\t\t<title>ZOVeruvus Changelog</title>\r"
      "\t</head>\r"
      "\t<style>"
      "body{background:#fff;color:#333233;font-size:10pt;font-family:\"Helvetica Neue\","
      "Helvetica,Arial,sans-serif;font-weight:300;letter-spacing:1px;line-height:1.2em;margin:0;"
      "padding:0}"
      "ul{margin:4px}"
      ".version{padding:8pt;margin-bottom:4pt}"
      ".version:nth-child(even){background:#eaeaea}"
      ".label{font-size:12pt;font-weight:600;display:block}"
      ".release-date{font-size:10pt}"
      "@media (prefers-color-scheme:dark){body{background:#363b40;color:#d3d9df}"
      ".version:nth-child(even){background:#3e4851}}"
      "</style>\r"
      "\t\r"
      "\t<body>\r"
      "\t\t<div id=\"body\">\r";
  return head;
}

const std::string &ZOVeruvusClose() {
  static const std::string close = "\r\n\t\t</div>\r\n\t</body>\r\n</html>";
  return close;
}

namespace {

using VersionDocument::TextAt;

struct Change {
  std::string Type, Note;
};

struct Version {
  std::string Name, Date;
  std::vector<Change> Changes;
};

// The versions as the formats read them: a hand-edited record without a key shows it as empty
// text (only a missing release date has "Unreleased"), a "Changes" that is no list has no notes.
std::vector<Version> VersionsOf(const VersionJson &document) {
  std::vector<Version> out;
  if (!document.is_object())
    return out;
  auto versions = document.find("Versions");
  if (versions == document.end() || !versions->is_array())
    return out;
  out.reserve(versions->size());
  // An element that is no object still gives a version, with an empty name, the date "Unreleased"
  // and no changes.
  for (const VersionJson &record : *versions) {
    Version v;
    v.Name = TextAt(record, "sVersion");
    // The key's presence decides, not its value: a date of null is present and shows as empty
    // text, while a record without the key reads "Unreleased".
    v.Date = record.is_object() && record.contains("sReleaseDate") ? TextAt(record, "sReleaseDate")
                                                                   : std::string("Unreleased");
    if (record.is_object())
      if (auto changes = record.find("Changes"); changes != record.end() && changes->is_array())
        for (const VersionJson &change : *changes)
          v.Changes.push_back({TextAt(change, "sType"), TextAt(change, "sNote")});
    out.push_back(std::move(v));
  }
  return out;
}

// Shared by HTML and ZOVeruvus, whose blocks are identical; the style sheet in the ZOVeruvus head
// relies on the class names version, label and release-date written here.
void VersionBlock(std::vector<std::string> &lines, const Version &v) {
  lines.push_back("<div class=\"version\">");
  lines.push_back("<span class=\"label\">" + v.Name + "</span>");
  lines.push_back("<span class=\"release-date\">" + v.Date + "</span>");
  lines.push_back("<ul class=\"changes\">");
  for (const Change &c : v.Changes)
    lines.push_back("<li>" + c.Type + ": " + c.Note + "</li>");
  lines.push_back("</ul>");
  lines.push_back("</div>");
  lines.push_back("");
}

void Lines(Formats format, std::vector<std::string> &lines, const Version &v) {
  switch (format) {
  case Formats::HTML:
  case Formats::ZOVeruvus:
    VersionBlock(lines, v);
    break;
  // The release date is left out of this format, as it is of MacUpdate and MarkDown.
  case Formats::DokuWiki:
    lines.push_back("==== " + v.Name + " ====");
    lines.push_back("^ Type     ^ Change     ^");
    for (const Change &c : v.Changes)
      lines.push_back("| ''" + c.Type + "'' | " + c.Note + " |");
    lines.push_back("");
    break;
  case Formats::MacUpdate:
    lines.push_back("Version: " + v.Name);
    // Changes are not grouped by type: two "Fixed" notes in a row give two headings, each with a
    // list of one item.
    for (const Change &c : v.Changes) {
      lines.push_back("<h5>" + c.Type + "</h5>");
      lines.push_back("<ul>");
      lines.push_back("<li>" + c.Note + "</li>");
      lines.push_back("</ul>");
    }
    lines.push_back("");
    break;
  case Formats::MarkDown:
    // The number is the count of this version's changes, so the heading is repeated for each
    // version.
    lines.push_back("# " + std::to_string(v.Changes.size()) + " Release Notes");
    lines.push_back("");
    lines.push_back("## " + v.Name);
    lines.push_back("");
    for (const Change &c : v.Changes)
      lines.push_back("* " + c.Type + ": " + c.Note);
    lines.push_back("");
    break;
  case Formats::PlainText:
    lines.push_back(v.Name + "(Released: " + v.Date + ")");
    for (const Change &c : v.Changes) {
      lines.push_back(c.Type + ":");
      lines.push_back("* " + c.Note);
      lines.push_back("");
    }
    lines.push_back("");
    break;
  }
}

} // namespace

std::string Export(Formats format, const VersionJson &version) {
  std::vector<std::string> lines;
  // Added whether or not there are versions, so an empty document still gives a complete page here
  // and empty text in the other formats.
  if (format == Formats::ZOVeruvus)
    lines.push_back(ZOVeruvusHead());
  for (const Version &v : VersionsOf(version))
    Lines(format, lines, v);
  if (format == Formats::ZOVeruvus)
    lines.push_back(ZOVeruvusClose());
  // Starting from the element count leaves room for one line end per element, one more than the
  // join needs: "a" and "bc" reserve 2 + 3 = 5 bytes and use 4.
  size_t size = lines.size();
  for (const std::string &l : lines)
    size += l.size();
  std::string text;
  text.reserve(size);
  // The line end goes before each element but the first. The elements "x" and "" therefore give
  // "x\n", and no elements give empty text.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i)
      text += '\n'; // the native line end
    text += lines[i];
  }
  return text;
}

} // namespace ChangeLog
