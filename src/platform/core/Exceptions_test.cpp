/*
 * Checks that a thrown exception keeps its type, text, number and stack when caught by its base
 * class, that the report functions name three kinds of exception, and that a captured stack starts
 * at the right function.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Exceptions.h"

using namespace platform;

// Kept out of line so that the function has a frame of its own to be found by name.
[[gnu::noinline]] void ThrowFromHere() {
  throw KeyNotFoundException("no such key", 7);
}

TEST(Exceptions, CarryTypeMessageNumberAndStack) {
  try {
    ThrowFromHere();
    FAIL();
  } catch (const RuntimeException &e) {
    EXPECT_EQ(e.TypeName(), "KeyNotFoundException");
    EXPECT_EQ(e.Message(), "no such key");
    EXPECT_STREQ(e.what(), "no such key");
    EXPECT_EQ(e.ErrorNumber(), 7);
    ASSERT_FALSE(e.Stack().empty());
    // Raw frames: the thrower is named in them (the program links with -rdynamic).
    bool found = false;
    for (const auto &f : e.Stack())
      found = found || f.find("ThrowFromHere") != std::string::npos;
    EXPECT_TRUE(found);
  }
  const std::exception_ptr p = std::make_exception_ptr(IOException("disk"));
  EXPECT_EQ(ExceptionTypeName(p), "IOException");
  EXPECT_EQ(ExceptionMessage(p), "disk");
  EXPECT_EQ(ExceptionTypeName(std::make_exception_ptr(std::runtime_error("x"))),
            "std::runtime_error");
  // An int is no std::exception, so this reaches the catch-all clause.
  EXPECT_EQ(ExceptionTypeName(std::make_exception_ptr(42)), "unknown");
}

[[gnu::noinline]] std::vector<std::string> StackSeenByMe() {
  return CaptureStack(0);
}

TEST(Exceptions, CaptureStackStartsAtItsCaller) {
  const auto stack = StackSeenByMe();
  ASSERT_FALSE(stack.empty());
  EXPECT_NE(stack[0].find("StackSeenByMe"), std::string::npos) << stack[0];
  // The symbols are mangled: 12 is the length of the name CaptureStack, which follows it.
  for (const auto &frame : stack)
    EXPECT_EQ(frame.find("platform12CaptureStack"), std::string::npos) << frame;
}
