// What the development server reads of a request line and head: any target either is refused
// or yields a path that begins with "/", and names are decoded without reading past the text.
#include "FuzzTarget.h"

#include "preview/HTTPConnection.h"

ZS_FUZZ_TARGET(HTTPRequest) {
  const std::string_view input = fuzzing::Bytes(data, size);
  const size_t cut = input.find('\n');
  const std::string_view target = input.substr(0, cut);
  std::string_view path, authority;
  if (HTTPConnection::RequestPath(target, &path, &authority)) {
    fuzzing::Check(!path.empty() && path.front() == '/', "a served path begins with /");
    const bool inside =
        path.data() >= target.data() && path.data() + path.size() <= target.data() + target.size();
    fuzzing::Check(inside || path == "/", "the path is the target's own, or the root");
  }
  if (HTTPConnection::IsLoopbackHost(target)) {
    std::string lower(target.substr(0, 9));
    for (char &c : lower)
      c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    const bool named = lower.rfind("localhost", 0) == 0 || lower.rfind("127.0.0.1", 0) == 0 ||
                       lower.rfind("[::1]", 0) == 0;
    fuzzing::Check(named, "only the three loopback names pass");
    const size_t nameLength = lower[0] == '[' ? 5 : 9;
    fuzzing::Check(target.size() == nameLength || target[nameLength] == ':',
                   "after the name comes a port or nothing");
  }
  bool ok = false;
  const std::string decoded = HTTPConnection::ConvertURLString(input, &ok);
  fuzzing::Check(decoded.size() <= input.size(), "decoding never lengthens a text");
  if (input.find('%') == std::string_view::npos)
    fuzzing::Check(ok && decoded == input, "text without escapes is returned unchanged");
}
