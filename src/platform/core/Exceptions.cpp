/*
 * Finds where a caller's stack begins by looking for its return address among the raw frames.
 * RuntimeException's constructor and CaptureStack both pass their own return address to
 * CaptureFrames. The exception stores the addresses it gets back, and Stack() turns them into text
 * through Symbolise when first asked. The two report functions rethrow an exception_ptr and let
 * the catch clauses sort out its kind.
 */
#include "platform/core/Exceptions.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <typeinfo>

namespace platform {

namespace {
// The stack from the frame that `from` returns into, less `skip` further frames. Counting the
// frames above it instead would depend on how the build inlines and instruments them.
[[gnu::noinline]] std::vector<void *> CaptureFrames(void *from, int skip) {
  void *frames[128];
  const int n = backtrace(frames, 128);
  // Starting at n means that an address not found among the 128 innermost frames gives an empty
  // result.
  int start = n;
  for (int i = 0; i < n; ++i) {
    if (frames[i] == from) {
      start = i + skip;
      break;
    }
  }
  std::vector<void *> out;
  for (int i = start; i < n; ++i)
    out.push_back(frames[i]);
  return out;
}

std::vector<std::string> Symbolise(const std::vector<void *> &frames) {
  std::vector<std::string> out;
  if (frames.empty())
    return out;
  char **symbols = backtrace_symbols(frames.data(), static_cast<int>(frames.size()));
  if (!symbols)
    return out;
  for (size_t i = 0; i < frames.size(); ++i)
    out.emplace_back(symbols[i]);
  // One allocated block holds the array and its strings, so one free releases both once they are
  // copied.
  std::free(symbols);
  return out;
}
} // namespace

[[gnu::noinline]] std::vector<std::string> CaptureStack(int skip) {
  return Symbolise(CaptureFrames(__builtin_return_address(0), skip));
}

RuntimeException::RuntimeException(std::string message, int errorNumber)
    : message_(std::move(message)), errorNumber_(errorNumber),
      frames_(CaptureFrames(__builtin_return_address(0), 0)) {}

const std::vector<std::string> &RuntimeException::Stack() const {
  if (!symbolised_) {
    stack_ = Symbolise(frames_);
    // The flag marks the work as done, so an empty result is kept too and not looked up again.
    symbolised_ = true;
  }
  return stack_;
}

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
    // RuntimeException has to be caught before its base std::exception, or TypeName() would not be
    // reached.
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
