#pragma once
// A loopback stand-in of the AI code service for tests: the HTTPS test server keeps each POST
// (its path, content type and body) and answers with the body set by Answer.
#include <fstream>
#include <iterator>
#include <string>

#include "testing/LoopbackHTTPS.h"

namespace testing {

class CodeAIStandIn : public LoopbackHTTPS {
public:
  // The last request's "post.path", "post.type" or "post.body".
  std::string Read(const std::string &name) const {
    std::ifstream in(Root().Child(name).NativePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Answer(const std::string &body) const {
    std::ofstream(Root().Child("post.answer").NativePath(), std::ios::binary) << body;
  }
};

} // namespace testing
