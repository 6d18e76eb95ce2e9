// Any pattern on any subject: a bad pattern raises RegExException, every search ends, matches lie
// inside the subject on character boundaries, and continued searches always move on.
#include "FuzzTarget.h"

#include "platform/core/Exceptions.h"
#include "platform/data/RegEx.h"

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx, so in "é" (C3 A9) offsets 0 and 2 are
// boundaries and 1 is not. The end is tested first because s[at] must not be read there.
bool Boundary(std::string_view s, size_t at) {
  return at == s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80;
}
} // namespace

ZS_FUZZ_TARGET(RegEx) {
  if (size < 1)
    return;
  const uint8_t flags = data[0];
  const std::string_view input = fuzzing::Bytes(data + 1, size - 1);
  const size_t cut = input.find('\0');
  const std::string_view pattern = input.substr(0, cut);
  // Without a NUL the whole input is the pattern; npos + 1 would wrap to 0 and make the pattern
  // its own subject.
  const std::string_view subject = cut == std::string_view::npos ? "" : input.substr(cut + 1);
  platform::RegExOptions options;
  options.CaseSensitive = flags & 1;
  options.DotMatchAll = flags & 2;
  options.Greedy = !(flags & 4);
  options.TreatTargetAsOneLine = flags & 8;
  platform::RegEx re(pattern, options);
  try {
    re.Compile();
  } catch (const platform::RegExException &) {
    return;
  }
  bool found = re.Search(subject);
  size_t lastStart = 0, lastEnd = 0;
  bool first = true;
  for (int n = 0; found; ++n) {
    // For a 3-byte subject n may reach 8; a search still finding matches after that counts as
    // endless.
    fuzzing::Check(n <= int(subject.size()) * 2 + 2, "continued searches move on");
    const size_t s = re.MatchStart(), e = re.MatchEnd();
    fuzzing::Check(s <= e && e <= subject.size(), "a match lies inside the subject");
    fuzzing::Check(Boundary(subject, s) && Boundary(subject, e), "a match ends between characters");
    // Fails only when neither end nor start has advanced: after 2..4 an empty match at 4..4
    // passes, a second 4..4 does not.
    fuzzing::Check(first || e > lastEnd || (e == lastEnd && s > lastStart) || s > lastStart,
                   "a continued search does not find the same match again");
    first = false;
    lastStart = s;
    lastEnd = e;
    found = re.SearchNext();
  }
}
