#pragma once
// The little RTF that a settings text area needs: plain text out as an RTF document, and the
// text of an RTF document back (control words dropped, \par and \uN kept as text).
#include <string>

std::string PlainTextToRTF(const std::string &text);
std::string RTFToPlainText(const std::string &rtf);
