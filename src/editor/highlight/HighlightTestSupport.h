#pragma once
// Helpers shared by the highlighting tests: compact descriptions of runs and definitions, so a
// table row can say what a line must look like in one string.
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "editor/highlight/BuiltinSyntax.h"
#include "editor/highlight/HighlightDefinition.h"
#include "platform/core/Text.h"

namespace hltest {

inline std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", v);
  return buf;
}

// One run: type, the text it covers, its colour, then "/bg" and "B", "I", "U" where set;
// placeholders add their label. Line ends are shown as \r and \n.
inline std::string DescribeRun(const HighlightRun &r, std::string_view line) {
  std::string text =
      platform::MidChars(line, static_cast<size_t>(r.Offset), static_cast<size_t>(r.Length));
  text = platform::ReplaceAll(text, "\r", "\\r");
  text = platform::ReplaceAll(text, "\n", "\\n");
  std::string out = std::to_string(r.Type) + "'" + text + "'" + Hex(r.TextColor);
  if (r.BackgroundColor)
    out += "/" + Hex(r.BackgroundColor);
  if (r.Bold)
    out += "B";
  if (r.Italic)
    out += "I";
  if (r.Underline)
    out += "U";
  if (r.Type == kRunPlaceholder)
    out += "[" +
           platform::MidChars(line, static_cast<size_t>(r.LabelOffset),
                              static_cast<size_t>(r.LabelLength)) +
           "]";
  return out;
}

inline std::string Describe(const std::vector<HighlightRun> &runs, std::string_view line) {
  std::string out;
  for (const auto &r : runs) {
    if (!out.empty())
      out += " ";
    out += DescribeRun(r, line);
  }
  return out;
}

// Every run must start where the previous one ended and the runs must cover the whole line.
inline bool Contiguous(const std::vector<HighlightRun> &runs, std::string_view line) {
  int64_t at = 0;
  for (const auto &r : runs) {
    if (r.Offset != at || r.Length <= 0)
      return false;
    at += r.Length;
  }
  return at == static_cast<int64_t>(platform::CodePointCount(line));
}

inline std::shared_ptr<HighlightDefinition> Load(const std::string &xml) {
  auto d = std::make_shared<HighlightDefinition>();
  if (!d->LoadFromXml(std::string_view(xml)))
    return nullptr;
  return d;
}

inline std::shared_ptr<HighlightDefinition> Builtin(BuiltinSyntax which) {
  return LoadBuiltinSyntax(which);
}

inline void DescribeContext(std::ostringstream &out, const HighlightContext &c, int depth) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << c.Name()
      << " fg=" << Hex(c.HighlightColor())
      << " bg=" << (c.HasBackgroundColor() ? Hex(c.BackgroundColor()) : "-") << " b" << c.Bold()
      << "i" << c.Italic() << "u" << c.Underline() << " en" << c.Enabled() << " cs"
      << c.CaseSensitive() << " ph" << c.isPlaceholder << " start[" << c.StartRegEx() << "] end["
      << c.EndRegEx() << "] entry[" << c.EntryRegEx() << "]";
  for (const auto &k : c.Keywords())
    out << " kw[" << k << "]";
  for (const auto &r : c.RegExes())
    out << " re[" << r << "]";
  out << "\n";
  if (depth > 8)
    return;
  for (const auto &s : c.SubContexts())
    DescribeContext(out, *s, depth + 1);
}

// Everything a definition holds, for comparing two definitions.
inline std::string DescribeDefinition(const HighlightDefinition &d) {
  std::ostringstream out;
  out << "name[" << d.Name() << "] default=" << Hex(d.DefaultColor()) << " cs" << d.CaseSensitive()
      << "\n";
  for (const auto &[cond, entries] : d.BlockStartMarkers())
    for (const auto &e : entries)
      out << "start[" << cond << "][" << e.pattern->SearchPattern() << "] indent=" << e.indent
          << " ns" << e.hasNewState << "[" << e.newState << "]\n";
  for (const auto &[cond, entries] : d.BlockEndMarkers())
    for (const auto &e : entries)
      out << "end[" << cond << "][" << e.pattern->SearchPattern() << "] closes["
          << (e.startRule ? e.startRule->SearchPattern() : "") << "] ns" << e.hasNewState << "["
          << e.newState << "]\n";
  for (const auto &[p, indent] : d.LineContinuationMarkers())
    out << "cont[" << p->SearchPattern() << "] " << indent << "\n";
  for (const auto &s : d.SymbolRules())
    out << "symbol[" << s->Type() << "][" << s->EntryRegex() << "]\n";
  if (d.PlaceholderContextDef)
    out << "placeholder " << d.PlaceholderContextDef->Name() << "\n";
  for (const auto &c : d.SubContexts())
    DescribeContext(out, *c, 0);
  out << "pattern[" << d.SearchPattern() << "]\n";
  return out.str();
}

} // namespace hltest
