/*
 * Exercises the bus from a message's key and value list up to delivery on the main loop. Recorder
 * objects stand at the receiving end and keep what arrives, while their onReceive hook lets a test
 * unregister, answer or throw in the middle of a delivery. Direct sends can be checked on the next
 * statement; queued ones need the test to run the main loop until they have arrived. The registry
 * is process-wide, so the fixture empties it before and after each test.
 */
#include "editor/text/MessageCenter.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/sys/Runtime.h"
#include "testing/TestSupport.h"

namespace {

// Serves as routing key and sender; the bus goes by its address, not its contents.
struct Sender {
  int id = 0;
};

// The message and the queue length are recorded before the hook runs, so a delivery whose hook
// throws is still counted.
class Recorder : public MessageReceiver {
public:
  void receiveMessage(const std::shared_ptr<Message> &message) override {
    received.push_back(message);
    queuedAtDelivery.push_back(MessageCenter::QueuedCount());
    if (onReceive)
      onReceive(message);
  }
  std::vector<std::shared_ptr<Message>> received;
  std::vector<size_t> queuedAtDelivery;
  std::function<void(const std::shared_ptr<Message> &)> onReceive;
};

// Follows the bus convention: the sender is both key and sender, and the kind goes under info key
// 1.
std::shared_ptr<Message> Make(const std::shared_ptr<Sender> &sender, int64_t kind) {
  auto m = std::make_shared<Message>(sender, sender);
  m->AddInfo(1, kind);
  return m;
}

class Bus : public ::testing::Test {
protected:
  void SetUp() override {
    testing::InitRuntimeOnce();
    MessageCenter::ResetForTesting();
  }
  void TearDown() override { MessageCenter::ResetForTesting(); }
  std::shared_ptr<Sender> sender = std::make_shared<Sender>();
  std::shared_ptr<Recorder> a = std::make_shared<Recorder>(), b = std::make_shared<Recorder>();
};

TEST(Message, InfoKeysAndText) {
  auto s = std::make_shared<Sender>();
  Message m(s, s);
  EXPECT_TRUE(m.Info(1).IsEmpty());
  m.AddInfo(1, 2);
  m.AddInfo(2, "text");
  // The entry for key 1 keeps its first place, so the count stays 2 and the text below lists 1
  // before 2.
  m.AddInfo(1, 4); // replaces
  EXPECT_EQ(m.InfoCount(), 2);
  EXPECT_EQ(m.Info(1).AsInteger(), 4);
  // An int key and an int64_t key are stored alike, so either finds the entry.
  EXPECT_EQ(m.Info(int64_t(2)).AsText(), "text");
  EXPECT_EQ(m.Sender().get(), s.get());
  EXPECT_EQ(m.MessageType().get(), s.get());
  std::string text = m.ToString();
  EXPECT_EQ(text.rfind("Type: ", 0), 0u);
  EXPECT_NE(text.find("\n1: 4\n2: text\n"), std::string::npos);
  // Numbers compare by value, objects by identity.
  EXPECT_TRUE(MessageValue(3) == MessageValue(3.0));
  EXPECT_FALSE(MessageValue(std::make_shared<int>(1)) == MessageValue(std::make_shared<int>(1)));
  auto obj = std::make_shared<int>(5);
  EXPECT_TRUE(MessageValue(obj) == MessageValue(obj));
  EXPECT_EQ(MessageValue(obj).AsObject<int>(), obj);
  // AsObject needs the exact type the object was stored with; anything else gives nullptr.
  EXPECT_EQ(MessageValue(obj).AsObject<double>(), nullptr);
}

TEST_F(Bus, RegistrationAndDelivery) {
  MessageCenter::registerForMessage(a, sender);
  MessageCenter::registerForMessage(a, sender); // twice: still one entry
  MessageCenter::sendMessage(Make(sender, 1));
  EXPECT_EQ(a->received.size(), 1u);

  auto other = std::make_shared<Sender>();
  // Neither of these two calls finds anything to remove, and the registration of a has to survive
  // both.
  MessageCenter::unregisterForMessage(b, sender.get()); // not registered
  MessageCenter::unregisterForMessage(a, other.get());  // no entry for the key
  EXPECT_EQ(MessageCenter::ReceiverCount(sender.get()), 1u);

  MessageCenter::unregisterForMessage(a, sender.get());
  EXPECT_FALSE(MessageCenter::HasReceivers(sender.get()));
  // With the entry gone the send finds no list and returns, so the count stays at 1.
  MessageCenter::sendMessage(Make(sender, 1));
  EXPECT_EQ(a->received.size(), 1u);
}

TEST_F(Bus, DeliveryUsesTheReceiversRegisteredWhenItStarted) {
  MessageCenter::registerForMessage(a, sender);
  MessageCenter::registerForMessage(b, sender);
  // Removing a replaces the entry's list while the old one is being walked; b must still be
  // reached. When b then removes itself, the entry is erased in mid-delivery.
  a->onReceive = [&](const std::shared_ptr<Message> &) { MessageCenter::unregisterReceiver(a); };
  b->onReceive = [&](const std::shared_ptr<Message> &) { MessageCenter::unregisterReceiver(b); };
  MessageCenter::sendMessage(Make(sender, 1));
  EXPECT_EQ(a->received.size(), 1u);
  EXPECT_EQ(b->received.size(), 1u);
  EXPECT_FALSE(MessageCenter::HasReceivers(sender.get()));
}

TEST_F(Bus, ChangesDuringDeliveryApplyFromTheNextMessage) {
  auto c = std::make_shared<Recorder>();
  MessageCenter::registerForMessage(a, sender);
  MessageCenter::registerForMessage(b, sender);
  a->onReceive = [&](const std::shared_ptr<Message> &) {
    // The change is made on the first message only; without this test the second one would repeat
    // it.
    if (a->received.size() == 1) {
      MessageCenter::unregisterForMessage(b, sender.get());
      MessageCenter::registerForMessage(c, sender);
    }
  };
  MessageCenter::sendMessage(Make(sender, 1));
  EXPECT_EQ(b->received.size(), 1u);
  EXPECT_TRUE(c->received.empty());
  // The second delivery starts from the changed list, so it reaches a and c but not b.
  MessageCenter::sendMessage(Make(sender, 2));
  EXPECT_EQ(a->received.size(), 2u);
  EXPECT_EQ(b->received.size(), 1u);
  ASSERT_EQ(c->received.size(), 1u);
  EXPECT_EQ(c->received[0]->Info(1).AsInteger(), 2);
  // One receiver left and one joined, so the count is 2 again.
  EXPECT_EQ(MessageCenter::ReceiverCount(sender.get()), 2u);
}

TEST_F(Bus, AReceiverAnswersThroughTheMessage) {
  MessageCenter::registerForMessage(a, sender);
  a->onReceive = [](const std::shared_ptr<Message> &m) { m->AddInfo(3, "options"); };
  auto m = Make(sender, 5);
  // sendMessage returns after the receivers have run, so the answer can be read on the next line.
  MessageCenter::sendMessage(m);
  EXPECT_EQ(m->Info(3).AsText(), "options");
}

TEST_F(Bus, UnregisterReceiverLeavesOtherKeysAlone) {
  auto s2 = std::make_shared<Sender>(), s3 = std::make_shared<Sender>();
  MessageCenter::registerForMessage(a, sender);
  MessageCenter::registerForMessage(a, s2);
  MessageCenter::registerForMessage(a, s3);
  MessageCenter::registerForMessage(b, s3);
  // Two entries lose their only receiver and are erased, while the third shrinks from two
  // receivers to one; this covers both paths of the walk.
  MessageCenter::unregisterReceiver(a);
  EXPECT_FALSE(MessageCenter::HasReceivers(sender.get()));
  EXPECT_FALSE(MessageCenter::HasReceivers(s2.get()));
  EXPECT_EQ(MessageCenter::ReceiverCount(s3.get()), 1u);
}

TEST_F(Bus, QueuedMessagesArriveOnTheMainLoopInOrderOncePerFiring) {
  MessageCenter::registerForMessage(a, sender);
  for (int kind = 1; kind <= 3; ++kind)
    MessageCenter::queueMessage(Make(sender, kind));
  // Another event of the main loop, posted after the three: with one message per firing it
  // runs after the first delivery and before the second.
  size_t receivedAtOtherEvent = 99;
  // The first queued message made one post, and this event lands behind it. Firing delivers kind 1
  // and posts again behind this event, so it sees exactly one message received.
  platform::Runtime::Post([&] { receivedAtOtherEvent = a->received.size(); });
  EXPECT_TRUE(a->received.empty()); // not before the current event is done
  EXPECT_TRUE(MessageCenter::isMessageInQueue(sender.get(), 1, 2));
  ASSERT_TRUE(testing::RunLoopUntil([&] { return a->received.size() == 3; }));
  // Runs the loop a little longer so that a surplus delivery would show up in the size check.
  testing::RunLoopFor(30);
  ASSERT_EQ(a->received.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(a->received[size_t(i)]->Info(1).AsInteger(), i + 1);
  // One message per firing: each delivery still saw the later ones waiting.
  EXPECT_EQ(a->queuedAtDelivery, (std::vector<size_t>{2, 1, 0}));
  EXPECT_EQ(receivedAtOtherEvent, 1u);
}

TEST_F(Bus, AMessageIsInTheQueueOnlyWhileItWaits) {
  MessageCenter::registerForMessage(a, sender);
  // Starts as true, so the expectation below fails unless the receiver really ran and found the
  // message gone.
  bool seenDuringDelivery = true;
  a->onReceive = [&](const std::shared_ptr<Message> &) {
    seenDuringDelivery = MessageCenter::isMessageInQueue(sender.get(), 1, 7);
  };
  MessageCenter::queueMessage(Make(sender, 7));
  EXPECT_TRUE(MessageCenter::isMessageInQueue(sender.get(), 1, 7));
  EXPECT_FALSE(MessageCenter::isMessageInQueue(sender.get(), 1, 8));
  ASSERT_TRUE(testing::RunLoopUntil([&] { return a->received.size() == 1; }));
  EXPECT_FALSE(seenDuringDelivery);
  EXPECT_FALSE(MessageCenter::isMessageInQueue(sender.get(), 1, 7));
}

TEST_F(Bus, QueueingBeforeAnyRegistrationDropsTheMessage) {
  MessageCenter::queueMessage(Make(sender, 1));
  // queueMessage returns before it creates the queue when nothing was ever registered.
  EXPECT_FALSE(MessageCenter::HasQueue());
  EXPECT_FALSE(MessageCenter::isMessageInQueue(sender.get(), 1, 1));
  MessageCenter::sendMessage(Make(sender, 1)); // no registry: nothing, no failure
}

TEST_F(Bus, AFailingReceiverReachesTheHandlerAndDeliveryGoesOn) {
  std::vector<std::string> failures;
  // Collects the text of failures that leave a main-loop event; they do not come back to the code
  // that queued the message.
  platform::Runtime::SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    failures.push_back(platform::ExceptionMessage(e));
    return true;
  });
  MessageCenter::registerForMessage(a, sender);
  a->onReceive = [](const std::shared_ptr<Message> &m) {
    // Kinds 1 and 3 throw, 2 and 4 do not, so two failures are expected among four deliveries.
    if (m->Info(1).AsInteger() % 2 == 1)
      throw platform::RuntimeException("receiver failed");
  };
  for (int kind = 1; kind <= 4; ++kind)
    MessageCenter::queueMessage(Make(sender, kind));
  // Nothing else is queued: the messages behind each failure still arrive, in order.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return a->received.size() == 4; }));
  // Removed before the test ends, because the handler refers to the local failures list.
  platform::Runtime::SetUnhandledExceptionHandler(nullptr);
  for (int kind = 1; kind <= 4; ++kind)
    EXPECT_EQ(a->received[size_t(kind - 1)]->Info(1).AsInteger(), kind);
  EXPECT_EQ(failures, (std::vector<std::string>{"receiver failed", "receiver failed"}));
  EXPECT_EQ(MessageCenter::QueuedCount(), 0u);
}

TEST_F(Bus, MessagesQueuedOnAWorkerThreadArriveOnTheMainThread) {
  MessageCenter::registerForMessage(a, sender);
  // deliveredOn starts as the id of no thread, so it can equal mainThread only after a delivery.
  std::thread::id mainThread = std::this_thread::get_id(), deliveredOn;
  a->onReceive = [&](const std::shared_ptr<Message> &) {
    deliveredOn = std::this_thread::get_id();
  };
  std::thread worker([&] {
    for (int kind = 1; kind <= 20; ++kind)
      MessageCenter::queueMessage(Make(sender, kind));
  });
  // Joined before the loop runs, so all 20 messages are waiting and each has to be delivered by a
  // firing of its own, in the order they were queued.
  worker.join();
  ASSERT_TRUE(testing::RunLoopUntil([&] { return a->received.size() == 20; }));
  EXPECT_EQ(deliveredOn, mainThread);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(a->received[size_t(i)]->Info(1).AsInteger(), i + 1);
}

} // namespace
