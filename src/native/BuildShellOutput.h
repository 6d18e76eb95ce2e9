#pragma once
// Turns the build shell's raw output into text to show: whole UTF-8 only (a character split
// between two reads waits for its rest, invalid bytes become U+FFFD), with the end markers that
// the studio appends to its own lines taken out and reported instead.
#include <set>
#include <string>
#include <string_view>
#include <vector>

class BuildShellOutput {
public:
  struct Marker {
    std::string Kind;
    int Status = -1;
  };

  // A fresh token for one marked run, and the line that prints its marker with the status of the
  // line before it. Only markers of issued tokens are recognised: output cannot fake one.
  std::string IssueToken();
  static std::string MarkerLine(const std::string &token, const std::string &kind);

  // Adds bytes; returns what is ready to show, at most its last keepBytes bytes (*cut, when
  // given, tells whether text was left out for that). Markers found go to the back of markers.
  std::string Take(std::string_view bytes, size_t keepBytes = std::string::npos,
                   bool *cut = nullptr);
  std::vector<Marker> markers;

private:
  std::string DecodeUtf8(std::string_view bytes);
  std::string carryBytes_; // the start of a character cut off by the read
  std::string held_;       // text that may be the start of a marker
  bool dropNewline_ = false;
  std::set<std::string> tokens_;
};
