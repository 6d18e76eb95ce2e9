/*
 * Routes messages from senders to registered receivers. Registrations live in one process-wide map
 * from a key's address to a receiver list; sendMessage takes that list under the bus lock and
 * calls the receivers after releasing it. queueMessage goes through a MessageQueue instead, which
 * posts itself to the main loop and hands one message per turn back to sendMessage. A queued
 * message therefore meets the receivers registered when it is delivered, not those present when it
 * was queued. The same lock guards the registry, the waiting messages and the queue's armed flag.
 */
#include "editor/text/MessageCenter.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/sys/Runtime.h"

// ---------------------------------------------------------------------------------------------
// MessageValue

int64_t MessageValue::AsInteger() const {
  // A number with a fraction is cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Text is not
  // parsed: "12" gives 0.
  if (auto i = std::get_if<int64_t>(&mValue))
    return *i;
  if (auto b = std::get_if<bool>(&mValue))
    return *b ? 1 : 0;
  if (auto d = std::get_if<double>(&mValue))
    return int64_t(*d);
  return 0;
}

bool MessageValue::AsBoolean() const {
  if (auto b = std::get_if<bool>(&mValue))
    return *b;
  // Anything but a Boolean is judged by its whole-number form, so 0.5 becomes 0 and reads as
  // false, as does any text.
  return AsInteger() != 0;
}

double MessageValue::AsDouble() const {
  if (auto d = std::get_if<double>(&mValue))
    return *d;
  return double(AsInteger());
}

std::string MessageValue::AsText() const {
  if (auto s = std::get_if<std::string>(&mValue))
    return *s;
  return ToString();
}

const void *MessageValue::ObjectIdentity() const {
  // A null result means either that no object is stored or that the stored pointer is itself null;
  // IsObject tells the two apart.
  auto ref = std::get_if<ObjectRef>(&mValue);
  return ref ? ref->object.get() : nullptr;
}

std::string MessageValue::ToString() const {
  // The case numbers are the positions of the alternatives in mValue's variant. Reordering the
  // variant means changing them here, in operator== and in IsEmpty and IsObject.
  switch (mValue.index()) {
  case 0:
    return "";
  case 1:
    return std::to_string(std::get<int64_t>(mValue));
  case 2:
    return std::get<bool>(mValue) ? "True" : "False";
  case 3: {
    // std::to_string writes six decimals, so 1.5 becomes "1.500000".
    std::string s = std::to_string(std::get<double>(mValue));
    return s;
  }
  case 4:
    return std::get<std::string>(mValue);
  default: {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Object %p", ObjectIdentity());
    return buf;
  }
  }
}

bool operator==(const MessageValue &a, const MessageValue &b) {
  size_t ia = a.mValue.index(), ib = b.mValue.index();
  // Info keys are whole numbers: the common case first.
  if (ia == 1 && ib == 1)
    return *std::get_if<int64_t>(&a.mValue) == *std::get_if<int64_t>(&b.mValue);
  // Positions 1 to 3 are whole number, Boolean and floating point, which compare across kinds:
  // true equals 1, and 3 equals 3.0. A number never equals a text, so 1 and "1" differ.
  bool numA = ia >= 1 && ia <= 3, numB = ib >= 1 && ib <= 3;
  if (numA && numB) {
    if (ia == 3 || ib == 3)
      return a.AsDouble() == b.AsDouble();
    return a.AsInteger() == b.AsInteger();
  }
  if (ia != ib)
    return false;
  if (ia == 0)
    return true;
  if (ia == 4)
    return std::get<std::string>(a.mValue) == std::get<std::string>(b.mValue);
  // Only the address counts here; the type recorded with each object is not compared.
  return a.ObjectIdentity() == b.ObjectIdentity();
}

// ---------------------------------------------------------------------------------------------
// Message

void Message::AddInfo(const MessageValue &key, const MessageValue &value) {
  // Replacing keeps the entry's place in the list, which ToString's output order follows. Keys
  // match by value, so 1, 1.0 and true name the same entry.
  for (auto &entry : mInfo) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  mInfo.emplace_back(key, value);
}

// The caller gets a copy; changing what the message holds takes another AddInfo.
MessageValue Message::Info(const MessageValue &key) const {
  for (const auto &entry : mInfo)
    if (entry.first == key)
      return entry.second;
  return MessageValue();
}

std::string Message::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Object %p", type.get());
  std::string out = "Type: ";
  out += buf;
  out += "\n";
  for (const auto &entry : mInfo)
    out += entry.first.ToString() + ": " + entry.second.ToString() + "\n";
  return out;
}

// ---------------------------------------------------------------------------------------------
// Shared state of the bus. The framework's threads take turns; real threads here take this lock
// for the same exclusion. Receivers are called without it.

namespace {
using ReceiverList = std::vector<std::shared_ptr<MessageReceiver>>;

// The list is never changed in place: a registration change builds a new one, so a delivery
// holds the list it started with without copying it (one message per line while colouring).
struct RegistryEntry {
  // Holding the key keeps its object alive while it is registered, so its address, which is the
  // map's key, cannot be reused by another object.
  std::shared_ptr<void> key;
  std::shared_ptr<const ReceiverList> receivers = std::make_shared<const ReceiverList>();
};

std::recursive_mutex &BusLock() {
  static std::recursive_mutex lock;
  return lock;
}

struct BusState {
  // Set by the first registration and left set when the last receiver goes; only ResetForTesting
  // clears it.
  bool hasRegistry = false;
  std::unordered_map<const void *, RegistryEntry> messages;
  std::shared_ptr<MessageQueue> queue;
  // The entry last found: a sender sends many messages in a row (one per coloured line), and
  // the map's look-up cost as much as the rest of a delivery. Entries stay where they are while
  // others are added; an erase forgets it.
  const void *lastKey = nullptr;
  RegistryEntry *lastEntry = nullptr;

  RegistryEntry *Find(const void *key) {
    // A null lastKey means nothing is remembered, so a null key has to go through the map.
    if (key == lastKey && lastKey)
      return lastEntry;
    auto found = messages.find(key);
    if (found == messages.end())
      return nullptr;
    // Only hits are remembered. A miss leaves the memory as it was, so a key registered later is
    // found at once.
    lastKey = key;
    lastEntry = &found->second;
    return lastEntry;
  }
  // Has to run before entries are erased, because lastEntry points into the map.
  void Forget() {
    lastKey = nullptr;
    lastEntry = nullptr;
  }
};

BusState &Bus() {
  static BusState state;
  return state;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// MessageQueue

void MessageQueue::addMessage(std::shared_ptr<Message> message) {
  // The flag is read and set under the lock, so messages added in a burst share one pending post:
  // three added in a row post once, and Fire posts again for the rest.
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  queue.push_back(std::move(message));
  if (!mArmed)
    Arm();
}

// The caller holds the bus lock. The post keeps only a weak pointer, so a queue dropped before its
// turn is not fired; this requires the queue to be owned by a shared_ptr.
void MessageQueue::Arm() {
  mArmed = true;
  std::weak_ptr<MessageQueue> self = weak_from_this();
  platform::Runtime::Post([self] {
    if (auto q = self.lock())
      q->Fire();
  });
}

bool MessageQueue::Armed() const {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  return mArmed;
}

void MessageQueue::Fire() {
  std::shared_ptr<Message> message;
  {
    std::lock_guard<std::recursive_mutex> guard(BusLock());
    // Cleared first, so that the re-arming below, or a message a receiver adds during delivery,
    // can post again.
    mArmed = false;
    if (queue.empty())
      return;
    // Taken out before delivery, so a receiver that looks into the queue no longer finds the
    // message it is handling.
    message = queue.front();
    queue.pop_front();
    // Armed before delivery: a receiver that throws (its failure goes on to the last-resort
    // handler) must not stop the messages behind this one.
    if (!queue.empty())
      Arm();
  }
  // Sent with the guard released, so receivers may take their time or queue more messages without
  // this thread blocking others on the bus.
  MessageCenter::sendMessage(message);
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  if (!queue.empty() && !mArmed)
    Arm();
}

std::shared_ptr<Message> MessageQueue::findMessageInQueue(const void *type, const MessageValue &key,
                                                          const MessageValue &value) const {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  // The scan runs from the oldest message and returns the first match. The type is compared by
  // address, the value by MessageValue's rules.
  for (const auto &m : queue)
    if (m->MessageType().get() == type && m->Info(key) == value)
      return m;
  return nullptr;
}

size_t MessageQueue::Count() const {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  return queue.size();
}

// ---------------------------------------------------------------------------------------------
// MessageCenter

void MessageCenter::registerForMessage(const std::shared_ptr<MessageReceiver> &receiver,
                                       const std::shared_ptr<void> &key) {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  BusState &bus = Bus();
  bus.hasRegistry = true;
  // Creates the entry with an empty list when the key is new. The receiver is then added, so no
  // entry is left without receivers, which HasReceivers relies on.
  RegistryEntry &entry = bus.messages[key.get()];
  if (!entry.key)
    entry.key = key;
  const ReceiverList &list = *entry.receivers;
  if (std::find(list.begin(), list.end(), receiver) == list.end()) {
    // A delivery under way may still be walking the old list, so the copy is extended and then put
    // in its place.
    auto grown = std::make_shared<ReceiverList>(list);
    grown->push_back(receiver);
    entry.receivers = std::move(grown);
  }
}

void MessageCenter::unregisterForMessage(const std::shared_ptr<MessageReceiver> &receiver,
                                         const void *key) {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  BusState &bus = Bus();
  auto found = bus.messages.find(key);
  if (found == bus.messages.end())
    return;
  const ReceiverList &list = *found->second.receivers;
  auto at = std::find(list.begin(), list.end(), receiver);
  if (at == list.end())
    return;
  // The last receiver takes the whole entry with it, which also releases the key. The remembered
  // entry is forgotten first, as it may be this one.
  if (list.size() == 1) {
    bus.Forget();
    bus.messages.erase(found);
    return;
  }
  auto shrunk = std::make_shared<ReceiverList>(list);
  // The iterator belongs to the old list, so its offset is applied to the copy.
  shrunk->erase(shrunk->begin() + (at - list.begin()));
  found->second.receivers = std::move(shrunk);
}

void MessageCenter::unregisterReceiver(const std::shared_ptr<MessageReceiver> &receiver) {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  BusState &bus = Bus();
  // Erasing the current entry would invalidate the iterator of the loop below, so emptied keys are
  // collected: with lists {a}, {a, b} and {b}, removing a collects the first key and shrinks the
  // second list.
  std::vector<const void *> emptied;
  for (auto &[key, entry] : bus.messages) {
    const ReceiverList &list = *entry.receivers;
    auto at = std::find(list.begin(), list.end(), receiver);
    if (at == list.end())
      continue;
    if (list.size() == 1) {
      emptied.push_back(key);
      continue;
    }
    auto shrunk = std::make_shared<ReceiverList>(list);
    shrunk->erase(shrunk->begin() + (at - list.begin()));
    entry.receivers = std::move(shrunk);
  }
  // Keys go only after the walk, so that no entry is skipped.
  if (!emptied.empty())
    bus.Forget();
  for (const void *key : emptied)
    bus.messages.erase(key);
}

void MessageCenter::sendMessage(const std::shared_ptr<Message> &message) {
  if (!message)
    return;
  // Copying this pointer keeps the list and its receivers alive through the delivery, even if they
  // unregister meanwhile.
  std::shared_ptr<const ReceiverList> receivers;
  {
    std::lock_guard<std::recursive_mutex> guard(BusLock());
    BusState &bus = Bus();
    RegistryEntry *entry = bus.Find(message->MessageType().get());
    if (!entry)
      return;
    receivers = entry->receivers; // registrations during delivery change nothing here
  }
  // Receivers run in registration order. An exception leaves the loop, so those further down the
  // list do not get this message.
  for (const auto &receiver : *receivers)
    receiver->receiveMessage(message);
}

void MessageCenter::queueMessage(const std::shared_ptr<Message> &message) {
  std::shared_ptr<MessageQueue> queue;
  {
    std::lock_guard<std::recursive_mutex> guard(BusLock());
    BusState &bus = Bus();
    // The registry test asks whether anything was ever registered, not whether this key has
    // receivers; a message for a key without any is queued and dropped at delivery.
    if (!bus.hasRegistry || !message)
      return;
    if (!bus.queue)
      bus.queue = std::make_shared<MessageQueue>();
    // The local pointer keeps the queue alive after the guard ends, even if the bus drops it
    // before addMessage runs.
    queue = bus.queue;
  }
  queue->addMessage(message);
}

bool MessageCenter::isMessageInQueue(const void *type, const MessageValue &key,
                                     const MessageValue &value) {
  std::shared_ptr<MessageQueue> queue;
  {
    std::lock_guard<std::recursive_mutex> guard(BusLock());
    queue = Bus().queue;
  }
  return queue && queue->findMessageInQueue(type, key, value) != nullptr;
}

bool MessageCenter::HasReceivers(const void *key) {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  BusState &bus = Bus();
  // An entry exists only while it has a receiver, so finding the key is enough.
  return bus.hasRegistry && bus.messages.count(key) != 0;
}

bool MessageCenter::HasRegistry() {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  return Bus().hasRegistry;
}

bool MessageCenter::HasQueue() {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  return Bus().queue != nullptr;
}

size_t MessageCenter::QueuedCount() {
  std::shared_ptr<MessageQueue> queue;
  {
    std::lock_guard<std::recursive_mutex> guard(BusLock());
    queue = Bus().queue;
  }
  return queue ? queue->Count() : 0;
}

size_t MessageCenter::ReceiverCount(const void *key) {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  BusState &bus = Bus();
  auto found = bus.messages.find(key);
  return found == bus.messages.end() ? 0 : found->second.receivers->size();
}

void MessageCenter::ResetForTesting() {
  std::lock_guard<std::recursive_mutex> guard(BusLock());
  BusState &bus = Bus();
  // Forgotten before the map is cleared, or the next Find for the same key could return a pointer
  // to a destroyed entry.
  bus.Forget();
  bus.messages.clear();
  bus.hasRegistry = false;
  bus.queue.reset();
}
