// The text helpers that read outside text: numbers and UTF-8.
#include "FuzzTarget.h"

#include <cmath>

#include "editor/text/Utf8Cells.h"
#include "platform/core/Text.h"

ZS_FUZZ_TARGET(Text) {
  const std::string_view input = fuzzing::Bytes(data, size);
  const double value = platform::Val(input);
  fuzzing::Check(!std::isnan(value), "Val gives a number");
  const std::u32string cells = utf8cells::Decode(input);
  fuzzing::Check(int64_t(cells.size()) == utf8cells::CountLenient(input), "decoded cell count");
  const std::string again = utf8cells::Encode(cells);
  fuzzing::Check(platform::IsValidUtf8(again), "encoded cells are valid UTF-8");
  if (platform::IsValidUtf8(input))
    fuzzing::Check(again == input, "valid UTF-8 round-trips");
  // Raw cells from the input's bytes, four at a time, as the u32 entry points take them.
  std::u32string raw;
  for (size_t i = 0; i + 4 <= size; i += 4)
    raw += char32_t(data[i] | data[i + 1] << 8 | data[i + 2] << 16 | uint32_t(data[i + 3]) << 24);
  fuzzing::Check(platform::IsValidUtf8(utf8cells::Encode(raw)), "any cells encode as UTF-8");
}
