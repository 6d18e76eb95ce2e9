#pragma once

// The editor family's publish-and-subscribe bus: senders build a Message with themselves as
// routing key and sender, put the kind under info key 1 and its parameters under 2, 3, ...;
// MessageCenter hands it to every receiver registered for that key, at once or (queued) on a
// later turn of the main loop, one message per turn.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

// One info key or value: nothing, a whole number, a Boolean, a number, a text or an object.
// Numbers compare by value, objects by identity.
class MessageValue {
public:
  MessageValue() = default;
  MessageValue(int value) : mValue(int64_t(value)) {}
  MessageValue(int64_t value) : mValue(value) {}
  MessageValue(bool value) : mValue(value) {}
  MessageValue(double value) : mValue(value) {}
  MessageValue(const char *value) : mValue(std::string(value)) {}
  MessageValue(std::string value) : mValue(std::move(value)) {}
  template <class T>
  MessageValue(std::shared_ptr<T> object)
      : mValue(ObjectRef{
            std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(object)),
            std::type_index(typeid(std::remove_const_t<T>))}) {}

  bool IsEmpty() const { return mValue.index() == 0; }
  bool IsObject() const { return mValue.index() == 5; }
  // Numbers and Booleans as whole numbers; 0 for anything else.
  int64_t AsInteger() const;
  bool AsBoolean() const;
  double AsDouble() const;
  std::string AsText() const;
  // The object when it was stored as a T; nullptr otherwise.
  template <class T> std::shared_ptr<T> AsObject() const {
    auto ref = std::get_if<ObjectRef>(&mValue);
    if (!ref || ref->type != std::type_index(typeid(T)))
      return nullptr;
    return std::static_pointer_cast<T>(ref->object);
  }
  const void *ObjectIdentity() const;
  std::string ToString() const;

  friend bool operator==(const MessageValue &a, const MessageValue &b);

private:
  struct ObjectRef {
    std::shared_ptr<void> object;
    std::type_index type;
  };
  std::variant<std::monostate, int64_t, bool, double, std::string, ObjectRef> mValue;
};

class Message {
public:
  // The routing key and the sender: every sender passes itself for both. Both are held for
  // the message's life.
  template <class K, class S>
  Message(std::shared_ptr<K> routingKey, std::shared_ptr<S> sender)
      : type(std::const_pointer_cast<std::remove_const_t<K>>(routingKey)),
        messageSender(std::const_pointer_cast<std::remove_const_t<S>>(sender)) {}

  void AddInfo(const MessageValue &key, const MessageValue &value);
  // The value under key; an empty value when there is none.
  MessageValue Info(const MessageValue &key) const;
  int64_t InfoCount() const { return int64_t(mInfo.size()); }
  const std::shared_ptr<void> &MessageType() const { return type; }
  const std::shared_ptr<void> &Sender() const { return messageSender; }
  std::string ToString() const;

private:
  std::shared_ptr<void> type;
  std::shared_ptr<void> messageSender;
  // Few keys: a small list in insertion order is the quickest dictionary here.
  std::vector<std::pair<MessageValue, MessageValue>> mInfo;
};

class MessageReceiver {
public:
  virtual ~MessageReceiver() = default;
  virtual void receiveMessage(const std::shared_ptr<Message> &message) = 0;
};

// The queue of deferred messages: a period-0 main-loop timer that delivers the oldest one per
// firing, so that other events are handled between two deliveries.
class MessageQueue : public std::enable_shared_from_this<MessageQueue> {
public:
  MessageQueue() = default;
  void addMessage(std::shared_ptr<Message> message);
  std::shared_ptr<Message> findMessageInQueue(const void *type, const MessageValue &key,
                                              const MessageValue &value) const;
  size_t Count() const;
  bool Armed() const;

private:
  void Fire();
  void Arm();
  bool mArmed = false;
  std::deque<std::shared_ptr<Message>> queue;
};

class MessageCenter {
public:
  // The registry holds keys and receivers strongly until they unregister.
  static void registerForMessage(const std::shared_ptr<MessageReceiver> &receiver,
                                 const std::shared_ptr<void> &key);
  static void unregisterForMessage(const std::shared_ptr<MessageReceiver> &receiver,
                                   const void *key);
  static void unregisterReceiver(const std::shared_ptr<MessageReceiver> &receiver);
  // Delivers at once on the calling thread; a receiver's failure propagates to the caller.
  static void sendMessage(const std::shared_ptr<Message> &message);
  // Delivers on the main loop; dropped when no receiver was ever registered.
  static void queueMessage(const std::shared_ptr<Message> &message);
  // queueMessage when queued, else sendMessage.
  static void deliver(const std::shared_ptr<Message> &message, bool queued) {
    queued ? queueMessage(message) : sendMessage(message);
  }
  static bool isMessageInQueue(const void *type, const MessageValue &key,
                               const MessageValue &value);

  // Whether anything is registered for key: senders skip building messages nobody gets.
  static bool HasReceivers(const void *key);
  // For inspection.
  static bool HasRegistry();
  static bool HasQueue();
  static size_t QueuedCount();
  static size_t ReceiverCount(const void *key);
  // Drops the registry and the queue (tests start from nothing).
  static void ResetForTesting();
};
