#include "native/BuildShellOutput.h"

#include <random>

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
  std::string in = carryBytes_;
  in.append(bytes);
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
  carryBytes_ = in.substr(end);
  std::string out;
  out.reserve(end);
  const auto *p = reinterpret_cast<const unsigned char *>(in.data());
  const auto *stop = p + end;
  while (p < stop) {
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

std::string BuildShellOutput::Take(std::string_view bytes, size_t keepBytes) {
  // Markers are plain ASCII and their mark byte never occurs inside a multi-byte character, so
  // they come out of the raw bytes first; only what can still be shown is then decoded.
  std::string text = held_;
  text.append(bytes);
  held_.clear();
  std::string out;
  out.reserve(text.size());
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
    if (mark == std::string::npos) {
      out.append(text, i, std::string::npos);
      break;
    }
    out.append(text, i, mark - i);
    const size_t close = text.find(kMark, mark + 1);
    if (close == std::string::npos) {
      if (text.size() - mark < kLongestMarker) {
        held_ = text.substr(mark); // perhaps a marker cut by the read
        break;
      }
      out += kMark;
      i = mark + 1;
      continue;
    }
    const std::string body = text.substr(mark + 1, close - mark - 1);
    const auto fields = platform::Split(body, ":");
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
    out += kMark;
    i = mark + 1;
  }
  if (out.size() > keepBytes) {
    // Only the end would stay on screen: start it at a character's first byte.
    size_t cut = out.size() - keepBytes;
    while (cut < out.size() && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
      ++cut;
    carryBytes_.clear();
    return DecodeUtf8(std::string_view(out).substr(cut));
  }
  return DecodeUtf8(out);
}
