#pragma once
// An entry of Help > Language: its text is the language's name, its tag the language code.
// Choosing it makes that the interface language: the setting, "default.txt" and the main
// window's texts.
#include <string>

#include "platform/gui/DesktopMenuItem.h"

class LanguageMenuItem : public platform::DesktopMenuItem {
public:
  LanguageMenuItem();
  // The tag as text ("" when it holds none).
  std::string Code() const;
  // What choosing the entry does; true: handled.
  bool Choose();
};
