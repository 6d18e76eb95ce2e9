#pragma once
// The typed failures of the program. Each carries a message, an error number and the raw call
// stack captured where it was made (backtrace_symbols lines, unmodified).
#include <exception>
#include <string>
#include <vector>

namespace platform {

// Raw frames of the current call stack, innermost first, after dropping `skip` frames of the
// caller's own (CaptureStack itself is always dropped).
std::vector<std::string> CaptureStack(int skip = 0);

class RuntimeException : public std::exception {
public:
  explicit RuntimeException(std::string message = {}, int errorNumber = 0);
  ~RuntimeException() override = default;

  const std::string &Message() const { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  int ErrorNumber() const { return errorNumber_; }
  void SetErrorNumber(int n) { errorNumber_ = n; }
  // Symbolised on first use (backtrace_symbols), so that throwing stays cheap.
  const std::vector<std::string> &Stack() const;
  virtual std::string TypeName() const { return "RuntimeException"; }
  const char *what() const noexcept override { return message_.c_str(); }

private:
  std::string message_;
  int errorNumber_ = 0;
  std::vector<void *> frames_;
  mutable std::vector<std::string> stack_;
  mutable bool symbolised_ = false;
};

#define ZS_DECLARE_EXCEPTION(NAME)                                                                 \
  class NAME : public RuntimeException {                                                           \
  public:                                                                                          \
    using RuntimeException::RuntimeException;                                                      \
    std::string TypeName() const override { return #NAME; }                                        \
  };

ZS_DECLARE_EXCEPTION(NilObjectException)
ZS_DECLARE_EXCEPTION(OutOfBoundsException)
ZS_DECLARE_EXCEPTION(KeyNotFoundException)
ZS_DECLARE_EXCEPTION(IOException)
ZS_DECLARE_EXCEPTION(DatabaseException)
ZS_DECLARE_EXCEPTION(XmlException)
ZS_DECLARE_EXCEPTION(RegExException)
ZS_DECLARE_EXCEPTION(UnsupportedOperationException)
ZS_DECLARE_EXCEPTION(InvalidArgumentException)
ZS_DECLARE_EXCEPTION(TypeMismatchException)
ZS_DECLARE_EXCEPTION(OutOfMemoryException)
// Thrown inside a cooperative thread's step to end it quietly.
ZS_DECLARE_EXCEPTION(ThreadEndException)

#undef ZS_DECLARE_EXCEPTION

// Text for reports: TypeName() of a RuntimeException, the class name of another std::exception,
// "unknown" for anything else.
std::string ExceptionTypeName(std::exception_ptr e);
std::string ExceptionMessage(std::exception_ptr e);

} // namespace platform
