// The RTF reader: any bytes read as a document give valid UTF-8, and the writer's form of what
// was read reads back to the same document.
#include "FuzzTarget.h"

#include "platform/core/Text.h"
#include "platform/gui/StyledText.h"

ZS_FUZZ_TARGET(StyledTextRTF) {
  const auto read = platform::StyledText::FromRTF(std::string(fuzzing::Bytes(data, size)));
  fuzzing::Check(platform::IsValidUtf8(read->Text()), "the text read is valid UTF-8");
  for (size_t i = 0; i < read->StyleRunCount(); ++i)
    fuzzing::Check(platform::IsValidUtf8(read->StyleRun(i)->Font), "font names are valid UTF-8");
  const std::string written = read->RTFData();
  const auto again = platform::StyledText::FromRTF(written);
  fuzzing::Check(again->Text() == read->Text(), "the text survives the round trip");
  fuzzing::Check(again->RTFData() == written, "a second round writes the same document");
}
