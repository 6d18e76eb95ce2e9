#include "native/BuildShellOutput.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/Text.h"
#include "platform/core/Utf8.h"

namespace {
constexpr char kMark = '\x1e';
constexpr size_t kTokenLength = 16;
// The longest marker: mark, token, ":", kind, ":", status, mark.
constexpr size_t kLongestMarker = 64;

int SequenceLengthOfLead(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF)
    return 2;
  if (c >= 0xE0 && c <= 0xEF)
    return 3;
  if (c >= 0xF0 && c <= 0xF4)
    return 4;
  return 0;
}
} // namespace

std::string BuildShellOutput::IssueToken() {
  static const char hex[] = "0123456789abcdef";
  std::random_device rd;
  std::string token;
  for (size_t i = 0; i < kTokenLength; ++i)
    token += hex[rd() % 16];
  tokens_.insert(token);
  return token;
}

std::string BuildShellOutput::MarkerLine(const std::string &token, const std::string &kind) {
  return "printf '\\036%s:%s:%s\\036\\n' '" + token + "' '" + kind + "' \"$?\"";
}

std::string BuildShellOutput::DecodeUtf8(std::string_view bytes) {
  std::string joined;
  std::string_view in = bytes;
  if (!carryBytes_.empty()) {
    joined = std::move(carryBytes_);
    joined.append(bytes);
    in = joined;
  }
  carryBytes_.clear();
  // Keep back a character whose first bytes arrived without the rest.
  size_t end = in.size();
  for (size_t back = 1; back <= 3 && back <= in.size(); ++back) {
    const unsigned char c = static_cast<unsigned char>(in[in.size() - back]);
    if ((c & 0xC0) == 0x80)
      continue;
    const int need = SequenceLengthOfLead(c);
    if (need > static_cast<int>(back))
      end = in.size() - back;
    break;
  }
  carryBytes_ = std::string(in.substr(end));
  std::string out;
  out.reserve(end);
  const auto *p = reinterpret_cast<const unsigned char *>(in.data());
  const auto *stop = p + end;
  while (p < stop) {
    // Runs of ASCII, most of any build's output, go in whole.
    const auto *run = p;
    while (run < stop && *run < 0x80)
      ++run;
    if (run > p) {
      out.append(reinterpret_cast<const char *>(p), static_cast<size_t>(run - p));
      p = run;
      continue;
    }
    char32_t cp;
    const int n = platform::Utf8SequenceLength(p, stop, &cp);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++p;
    } else {
      out.append(reinterpret_cast<const char *>(p), n);
      p += n;
    }
  }
  return out;
}

std::string BuildShellOutput::Take(std::string_view bytes, size_t keepBytes, bool *cut) {
  // Markers are plain ASCII and their mark byte never occurs inside a multi-byte character, so
  // they come out of the raw bytes first; only what can still be shown is then copied and
  // decoded (a flood brings far more than the area keeps).
  std::string joined;
  std::string_view text = bytes;
  if (!held_.empty()) {
    joined = std::move(held_);
    joined.append(bytes);
    text = joined;
  }
  held_.clear();
  // The pieces of text around the markers, in order (offsets into text).
  std::vector<std::pair<size_t, size_t>> pieces;
  size_t i = 0;
  while (i < text.size()) {
    if (dropNewline_) {
      dropNewline_ = false;
      if (text[i] == '\n') {
        ++i;
        continue;
      }
    }
    const size_t mark = text.find(kMark, i);
    if (mark == std::string_view::npos) {
      pieces.emplace_back(i, text.size());
      break;
    }
    if (mark > i)
      pieces.emplace_back(i, mark);
    const size_t close = text.find(kMark, mark + 1);
    if (close == std::string_view::npos) {
      if (text.size() - mark < kLongestMarker) {
        held_ = std::string(text.substr(mark)); // perhaps a marker cut by the read
        break;
      }
      pieces.emplace_back(mark, mark + 1);
      i = mark + 1;
      continue;
    }
    if (close - mark < kLongestMarker) {
      const auto fields =
          platform::Split(std::string(text.substr(mark + 1, close - mark - 1)), ":");
      if (fields.size() == 3 && tokens_.count(fields[0])) {
        Marker m;
        m.Kind = fields[1];
        m.Status = static_cast<int>(platform::Val(fields[2]));
        markers.push_back(m);
        tokens_.erase(fields[0]);
        i = close + 1;
        dropNewline_ = true;
        continue;
      }
    }
    pieces.emplace_back(mark, mark + 1); // a mark of no marker of ours is shown as it is
    i = mark + 1;
  }
  size_t total = 0;
  for (const auto &[from, to] : pieces)
    total += to - from;
  size_t skip = total > keepBytes ? total - keepBytes : 0;
  if (cut)
    *cut = skip > 0;
  if (skip > 0)
    carryBytes_.clear(); // what it began is not shown
  std::string out;
  out.reserve(std::min(total, keepBytes) + 1);
  bool atCut = skip > 0;
  for (auto [from, to] : pieces) {
    if (skip >= to - from) {
      skip -= to - from;
      continue;
    }
    from += skip;
    skip = 0;
    // Only the end would stay on screen: start it at a character's first byte.
    while (atCut && from < to && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
      ++from;
    atCut = atCut && from == to;
    out.append(text.substr(from, to - from));
  }
  return DecodeUtf8(out);
}
