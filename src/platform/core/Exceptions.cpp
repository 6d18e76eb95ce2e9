#include "platform/core/Exceptions.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <typeinfo>

namespace platform {

std::vector<std::string> CaptureStack(int skip) {
  void *frames[128];
  const int n = backtrace(frames, 128);
  std::vector<std::string> out;
  char **symbols = backtrace_symbols(frames, n);
  if (!symbols)
    return out;
  for (int i = skip + 1; i < n; ++i)
    out.emplace_back(symbols[i]);
  std::free(symbols);
  return out;
}

RuntimeException::RuntimeException(std::string message, int errorNumber)
    : message_(std::move(message)), errorNumber_(errorNumber), stack_(CaptureStack(1)) {}

namespace {
std::string Demangle(const char *name) {
  int status = 0;
  char *d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : name;
  std::free(d);
  return out;
}
} // namespace

std::string ExceptionTypeName(std::exception_ptr e) {
  if (!e)
    return {};
  try {
    std::rethrow_exception(e);
  } catch (const RuntimeException &r) {
    return r.TypeName();
  } catch (const std::exception &x) {
    return Demangle(typeid(x).name());
  } catch (...) {
    return "unknown";
  }
}

std::string ExceptionMessage(std::exception_ptr e) {
  if (!e)
    return {};
  try {
    std::rethrow_exception(e);
  } catch (const std::exception &x) {
    return x.what();
  } catch (...) {
    return {};
  }
}

} // namespace platform
