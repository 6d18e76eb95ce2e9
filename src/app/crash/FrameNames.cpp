// Bringing a raw backtrace line into the encoded frame form "name%result%parameters" that the
// cleaner reads. The C++ symbol is demangled and its parameter types are coded the way the
// cleaner knows them; C++ keeps no return type for ordinary functions, so those read as "Sub".
#include <cxxabi.h>
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "app/crash/StackCleaner.h"

namespace StackCleaner {

namespace {

bool StartsWith(const std::string &s, const std::string &prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string &s, const std::string &suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Trimmed(const std::string &s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos)
    return {};
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

void ReplaceEvery(std::string &s, const std::string &from, const std::string &to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

bool IsOpen(char c) {
  return c == '<' || c == '(' || c == '{' || c == '[';
}
bool IsClose(char c) {
  return c == '>' || c == ')' || c == '}' || c == ']';
}

// Splits at the commas that are not inside any brackets.
std::vector<std::string> SplitTopLevel(const std::string &s) {
  std::vector<std::string> parts;
  int depth = 0;
  std::string current;
  for (char c : s) {
    if (IsOpen(c))
      ++depth;
    else if (IsClose(c))
      --depth;
    if (c == ',' && depth == 0) {
      parts.push_back(Trimmed(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!Trimmed(current).empty())
    parts.push_back(Trimmed(current));
  return parts;
}

// The text between the first "<" and its matching ">".
std::string FirstTemplateArgument(const std::string &type) {
  size_t open = type.find('<');
  if (open == std::string::npos)
    return {};
  int depth = 0;
  for (size_t k = open; k < type.size(); ++k) {
    if (type[k] == '<')
      ++depth;
    else if (type[k] == '>' && --depth == 0) {
      auto args = SplitTopLevel(type.substr(open + 1, k - open - 1));
      return args.empty() ? std::string() : args.front();
    }
  }
  return {};
}

// A C++ qualified name as a dotted name without template arguments or characters that the
// cleaner would take for markers.
std::string DottedName(std::string name) {
  ReplaceEvery(name, "(anonymous namespace)", "anonymous");
  std::string out;
  for (size_t k = 0; k < name.size(); ++k) {
    char c = name[k];
    if (c == '<' || c == '{') {
      // "{lambda()#1}" keeps its first word; template arguments are dropped whole.
      char open = c, close = (c == '<') ? '>' : '}';
      size_t start = k + 1;
      int depth = 0;
      for (; k < name.size(); ++k) {
        if (name[k] == open)
          ++depth;
        else if (name[k] == close && --depth == 0)
          break;
      }
      if (open == '{') {
        size_t end = start;
        while (end < name.size() &&
               (std::isalnum(static_cast<unsigned char>(name[end])) || name[end] == '_'))
          ++end;
        out += name.substr(start, end - start);
      }
      continue;
    }
    out += c;
  }
  if (EndsWith(out, "::operator()"))
    out.resize(out.size() - std::string("::operator()").size());
  ReplaceEvery(out, "::", ".");
  std::string clean;
  for (char c : out)
    if (c != '%' && c != '$' && c != '=' && c != '*' && c != '#' && c != '&' && c != '(' &&
        c != ')' && c != '[' && c != ']')
      clean += c;
  return clean;
}

std::string TypeCode(std::string type) {
  type = Trimmed(type);
  bool byRef = false;
  if (EndsWith(type, "&&")) {
    type = Trimmed(type.substr(0, type.size() - 2));
  } else if (EndsWith(type, "&")) {
    type = Trimmed(type.substr(0, type.size() - 1));
    if (EndsWith(type, " const"))
      type = Trimmed(type.substr(0, type.size() - 6)); // read-only: passed by value in effect
    else
      byRef = true;
  }
  if (EndsWith(type, " const"))
    type = Trimmed(type.substr(0, type.size() - 6));
  if (StartsWith(type, "const "))
    type = Trimmed(type.substr(6));
  bool pointer = false;
  while (EndsWith(type, "*")) {
    pointer = true;
    type = Trimmed(type.substr(0, type.size() - 1));
    if (EndsWith(type, " const"))
      type = Trimmed(type.substr(0, type.size() - 6));
  }

  std::string code;
  if (type.find('(') != std::string::npos || type == "void" || type == "...") {
    code = "p"; // function types and the like have no type text
  } else if (pointer && (type == "char" || type == "char const")) {
    code = "s";
  } else if (type == "bool") {
    code = "b";
  } else if (type == "char" || type == "signed char") {
    code = "i1";
  } else if (type == "short") {
    code = "i2";
  } else if (type == "int") {
    code = "i4";
  } else if (type == "long" || type == "long long") {
    code = "i8";
  } else if (type == "unsigned char") {
    code = "u1";
  } else if (type == "unsigned short") {
    code = "u2";
  } else if (type == "unsigned int") {
    code = "u4";
  } else if (type == "unsigned long" || type == "unsigned long long") {
    code = "u8";
  } else if (type == "float") {
    code = "f4";
  } else if (type == "double" || type == "long double") {
    code = "f8";
  } else if (StartsWith(type, "std::basic_string<char") ||
             StartsWith(type, "std::basic_string_view<char")) {
    code = "s";
  } else if (type == "platform::Color") {
    code = "c";
  } else if (StartsWith(type, "std::vector<")) {
    std::string inner = TypeCode(FirstTemplateArgument(type));
    code = (inner.empty() || inner == "p") ? "p" : "A1" + inner;
  } else if (StartsWith(type, "std::shared_ptr<") || StartsWith(type, "std::weak_ptr<") ||
             StartsWith(type, "std::unique_ptr<")) {
    code = TypeCode(FirstTemplateArgument(type));
  } else {
    code = "o<" + DottedName(type) + ">";
  }
  if (byRef && code != "p")
    code = "&" + code;
  return code;
}

// The capture itself and the constructors of our exception classes are not where things failed.
bool IsWhereExceptionWasMade(const std::string &name) {
  if (!StartsWith(name, "platform."))
    return false;
  if (name == "platform.CaptureStack")
    return true;
  size_t last = name.rfind('.');
  size_t before = name.rfind('.', last - 1);
  if (before == std::string::npos)
    return false;
  std::string owner = name.substr(before + 1, last - before - 1);
  return EndsWith(owner, "Exception") && EndsWith(name, "Exception");
}

std::string Demangle(const std::string &symbol) {
  int status = 0;
  std::unique_ptr<char, void (*)(void *)> out(
      abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), std::free);
  return (status == 0 && out) ? std::string(out.get()) : std::string();
}

// Functions that the dynamic symbol table leaves out (lambdas, anonymous namespaces, the
// compiler's ".cold" parts) are still named in the file's own symbol table, as long as the file
// was not stripped. offset is the address relative to where the file was loaded.
struct FileSymbol {
  uint64_t start, size;
  std::string name;
};

std::vector<FileSymbol> ReadSymbols(const std::string &path) {
  std::vector<FileSymbol> out;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return out;
  auto readAt = [fd](void *buf, size_t n, uint64_t at) {
    return ::pread(fd, buf, n, off_t(at)) == ssize_t(n);
  };
  Elf64_Ehdr eh;
  if (readAt(&eh, sizeof eh, 0) && std::memcmp(eh.e_ident, ELFMAG, SELFMAG) == 0 &&
      eh.e_ident[EI_CLASS] == ELFCLASS64 && eh.e_shentsize == sizeof(Elf64_Shdr) &&
      eh.e_shnum > 0 && eh.e_shnum < 4096) {
    std::vector<Elf64_Shdr> sections(eh.e_shnum);
    if (readAt(sections.data(), sections.size() * sizeof(Elf64_Shdr), eh.e_shoff)) {
      for (const auto &sec : sections) {
        if (sec.sh_type != SHT_SYMTAB || sec.sh_link >= sections.size() ||
            sec.sh_entsize != sizeof(Elf64_Sym) || sec.sh_size > (uint64_t(256) << 20))
          continue;
        const Elf64_Shdr &strSec = sections[sec.sh_link];
        if (strSec.sh_size > (uint64_t(256) << 20))
          continue;
        std::vector<Elf64_Sym> syms(sec.sh_size / sizeof(Elf64_Sym));
        std::string strings(strSec.sh_size, '\0');
        if (!readAt(syms.data(), syms.size() * sizeof(Elf64_Sym), sec.sh_offset) ||
            !readAt(strings.data(), strings.size(), strSec.sh_offset))
          continue;
        for (const auto &sym : syms) {
          if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_value == 0 ||
              sym.st_name >= strings.size())
            continue;
          out.push_back({sym.st_value, sym.st_size, std::string(strings.c_str() + sym.st_name)});
        }
      }
    }
  }
  ::close(fd);
  std::sort(out.begin(), out.end(),
            [](const FileSymbol &a, const FileSymbol &b) { return a.start < b.start; });
  return out;
}

std::string SymbolInFile(const std::string &path, uint64_t offset) {
  static std::map<std::string, std::vector<FileSymbol>> cache;
  auto it = cache.find(path);
  if (it == cache.end())
    it = cache.emplace(path, ReadSymbols(path)).first;
  const auto &syms = it->second;
  auto after = std::upper_bound(syms.begin(), syms.end(), offset,
                                [](uint64_t off, const FileSymbol &s) { return off < s.start; });
  if (after == syms.begin())
    return {};
  const FileSymbol &s = *(after - 1);
  return offset < s.start + std::max<uint64_t>(s.size, 1) ? s.name : std::string();
}

} // namespace

std::string FrameNameFromSymbol(const std::string &symbolLine) {
  size_t close = symbolLine.rfind(") [");
  if (close == std::string::npos)
    return symbolLine; // not a backtrace line: taken as a frame name already
  size_t open = symbolLine.rfind('(', close);
  if (open == std::string::npos)
    return {};
  std::string symbol = symbolLine.substr(open + 1, close - open - 1);
  size_t plus = symbol.rfind('+');
  if (plus != std::string::npos) {
    if (plus == 0) {
      // "file(+0x1234)": no exported name; the file may still know one.
      std::string file = symbolLine.substr(0, open);
      uint64_t offset = std::strtoull(symbol.c_str() + 1, nullptr, 16);
      symbol = file.empty() ? std::string() : SymbolInFile(file, offset - 1);
    } else {
      symbol.resize(plus);
    }
  }
  if (symbol.empty())
    return {};

  std::string d = Demangle(symbol);
  if (d.empty())
    return symbol == "main" ? "% main" : symbol; // a C symbol: a plain name, no line

  for (const char *inlineNs : {"std::__cxx11::", "std::__exception_ptr::", "std::__1::"})
    ReplaceEvery(d, inlineNs, "std::");
  ReplaceEvery(d, "[abi:cxx11]", "");
  for (size_t clone = d.find(" [clone"); clone != std::string::npos; clone = d.find(" [clone"))
    d.resize(clone);
  for (bool again = true; again;) {
    again = false;
    for (const char *q : {" const", " volatile", " &&", " &", " noexcept"}) {
      if (EndsWith(d, q)) {
        d.resize(d.size() - std::string(q).size());
        again = true;
      }
    }
  }
  if (!EndsWith(d, ")"))
    return {}; // data, not a function

  int depth = 0;
  size_t paramsOpen = std::string::npos;
  for (size_t k = d.size(); k-- > 0;) {
    if (d[k] == ')')
      ++depth;
    else if (d[k] == '(' && --depth == 0) {
      paramsOpen = k;
      break;
    }
  }
  if (paramsOpen == std::string::npos)
    return {};
  std::string params = d.substr(paramsOpen + 1, d.size() - paramsOpen - 2);
  std::string head = d.substr(0, paramsOpen);

  // Template functions carry their result type in front of the name.
  std::string resultCode;
  depth = 0;
  size_t space = std::string::npos;
  for (size_t k = 0; k < head.size(); ++k) {
    if (IsOpen(head[k]))
      ++depth;
    else if (IsClose(head[k]))
      --depth;
    else if (head[k] == ' ' && depth == 0)
      space = k;
  }
  if (space != std::string::npos && !StartsWith(head.substr(space + 1), "operator")) {
    std::string result = head.substr(0, space);
    head = head.substr(space + 1);
    if (result != "void") {
      resultCode = TypeCode(result);
      if (resultCode == "p")
        resultCode.clear();
    }
  }

  // A function object called through std::function is named by the object's own type: the
  // handler is plumbing, the lambda inside is the program's code.
  if (StartsWith(head, "std::_Function_handler<") && EndsWith(head, ">::_M_invoke")) {
    std::string args = head.substr(std::strlen("std::_Function_handler<"));
    args.resize(args.size() - std::strlen(">::_M_invoke"));
    auto parts = SplitTopLevel(args);
    if (parts.size() == 2) {
      head = parts[1];
      params.clear(); // the handler's own parameters say nothing about the call
    }
  }
  std::string name = DottedName(head);
  // The entry frames of this program and of its runtime take the names the cleaner leaves out.
  if (name == "platform.Runtime.Run")
    return "platform.Runtime._RuntimeRun";
  if (name == "Startup.Main")
    return "_Main";
  if (name == "Startup.NewAppInstance")
    return "_NewAppInstance";
  if (name == "Startup.ProcessEntry")
    return "% main";
  if (StartsWith(name, "std.") || StartsWith(name, "__gnu_cxx.") || StartsWith(name, "__cxxabi"))
    return {}; // the standard library's own plumbing
  if (IsWhereExceptionWasMade(name))
    return {};

  std::string codes;
  for (const auto &p : SplitTopLevel(params))
    codes += TypeCode(p);
  return name + "%" + resultCode + "%" + codes;
}

} // namespace StackCleaner
