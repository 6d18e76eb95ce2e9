#pragma once
// A control of the version-tracking windows, named and placed in window coordinates with the
// window edges it keeps its distance to (left, top, right, bottom).
#include <memory>

template <class C>
std::shared_ptr<C> MakeControl(const char *name, int left, int top, int width, int height, bool l,
                               bool t, bool r, bool b) {
  auto c = std::make_shared<C>();
  c->SetName(name);
  c->SetBounds(left, top, width, height);
  c->SetLockLeft(l);
  c->SetLockTop(t);
  c->SetLockRight(r);
  c->SetLockBottom(b);
  return c;
}
