#pragma once
// The code editor's keyword help: "Help.ini" in the folder "Help" of the data folder copy that
// ships beside the program, one section per word with the keys "Usage" and "Description".
#include <string>
#include <string_view>

#include "platform/io/FolderItem.h"

struct KeywordHelpEntry {
  std::string Usage, Description;
};

// Where the hover help reads and the help editor writes.
platform::FolderItem KeywordHelpFile();
// Whether a word can name an entry: the trimmed word is not empty and holds no "/" (the INI
// class keeps entries as "SECTION/key").
bool IsKeywordHelpWord(std::string_view word);
// The entry of the trimmed word, read afresh from file (empty texts when there is none), as the
// hover help reads it at every look-up.
KeywordHelpEntry ReadKeywordHelp(const platform::FolderItem &file, std::string_view word);
// Puts both texts under the trimmed word and rewrites the file once, atomically; false when it
// could not be written (the file is then as it was).
bool WriteKeywordHelp(const platform::FolderItem &file, std::string_view word,
                      const KeywordHelpEntry &entry);
