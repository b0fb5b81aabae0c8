// The channel registry: answers, errors and "not implemented" reach the caller as the host
// gave them, and always on a later turn of the UI thread's event loop.
#include "platform/method_channel.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QThread>
#include <QVariantMap>
#include <stdexcept>
#include <thread>

#include "platform/platform_exception.h"
#include "support/await_task.h"

namespace tovrin::platform {
namespace {

using testing::awaitTask;

// The tests install a handler on the fixture's channel, send a method call through the registry,
// and let awaitTask run the event loop until the answer arrives as a value or an exception. gtest
// builds a new fixture for each test, so no handler carries over. The registry is declared before
// the channel because the channel is constructed with it, which also means it is destroyed after
// it. Handlers capture test locals by reference, so those locals have to outlive the delivery of
// the call.
class MethodChannelTest : public ::testing::Test {
 protected:
  MethodChannelRegistry registry_;
  MethodChannel channel_{QStringLiteral("tovrin_app/test"), registry_};
};

TEST_F(MethodChannelTest, ValuesCrossUnchanged) {
  channel_.setMethodCallHandler([](const MethodCall& call, MethodReply reply) { reply.success(call.arguments); });
  // The handler echoes its arguments, so one comparison covers both directions. The size is 2^40,
  // which would not survive a cut to 32 bits, and the byte array gets an explicit length because
  // its first byte is NUL.
  const QVariantMap nested{{"ids", QStringList{"a/1", "b/2"}},
                           {"size", qint64(1) << 40},
                           {"ratio", 0.25},
                           {"local", true},
                           {"data", QByteArray("\0\1\2", 3)},
                           {"items", QVariantList{QVariant(), 7, QVariantMap{{"k", "v"}}}}};
  EXPECT_EQ(awaitTask(channel_.invokeMethod("echo", nested)), QVariant(nested));
  EXPECT_FALSE(awaitTask(channel_.invokeMethod("echo")).isValid());
}

TEST_F(MethodChannelTest, UnknownMethodAndMissingHandlerAreNotImplemented) {
  channel_.setMethodCallHandler([](const MethodCall& call, MethodReply reply) {
    if (call.method == QLatin1String("known")) {
      reply.success(1);
    } else {
      reply.notImplemented();
    }
  });
  EXPECT_EQ(awaitTask(channel_.invokeMethod("known")), QVariant(1));
  try {
    awaitTask(channel_.invokeMethod("unknown"));
    FAIL() << "an unknown method answered";
  } catch (const MethodNotImplementedException& e) {
    EXPECT_EQ(e.channel(), QStringLiteral("tovrin_app/test"));
    EXPECT_EQ(e.method(), QStringLiteral("unknown"));
  }

  // A name nobody registered ends in the same exception as a handler that calls notImplemented().
  MethodChannel unanswered(QStringLiteral("tovrin_app/nobody"), registry_);
  EXPECT_THROW(awaitTask(unanswered.invokeMethod("known")), MethodNotImplementedException);

  // Setting an empty handler removes the registration, so the method that answered 1 above now
  // throws.
  channel_.setMethodCallHandler({});
  EXPECT_FALSE(registry_.hasHandler(channel_.name()));
  EXPECT_THROW(awaitTask(channel_.invokeMethod("known")), MethodNotImplementedException);
}

TEST_F(MethodChannelTest, ErrorsArePlatformExceptionsWithTheirCodeAndMessage) {
  // Two of the codes differ only in case, so this fails if codes are normalised on the way; the
  // third has an empty message.
  const struct {
    const char* code;
    const char* message;
  } cases[] = {{"bad_args", "ids missing"}, {"BAD_ARGS", "bookmark missing"}, {"CREATE_FAILED", ""}};
  for (const auto& c : cases) {
    channel_.setMethodCallHandler([&c](const MethodCall&, MethodReply reply) {
      reply.error(QString::fromUtf8(c.code), QString::fromUtf8(c.message));
    });
    try {
      awaitTask(channel_.invokeMethod("create"));
      // Unlike FAIL, this does not return, so the remaining cases still run.
      ADD_FAILURE() << c.code << ": the call succeeded";
    } catch (const PlatformException& e) {
      EXPECT_EQ(e.code(), QString::fromUtf8(c.code));
      EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
      EXPECT_FALSE(e.details().isValid()) << c.code;
    }
  }
}

TEST_F(MethodChannelTest, ImmediateAnswerArrivesOnlyAfterInvokeReturned) {
  QStringList order;
  channel_.setMethodCallHandler([&order](const MethodCall&, MethodReply reply) {
    order << "handled";
    reply.success(QStringLiteral("nominal"));
  });
  // The coroutine reads its captures through the lambda object, so the lambda needs a name that
  // lives until the task is done. The task is kept in a variable before it is awaited, which
  // leaves room to record "returned" between the send and the answer.
  auto caller = [&]() -> QCoro::Task<QVariant> {
    QCoro::Task<QVariant> pending = channel_.invokeMethod("thermalState");
    order << "returned";
    const QVariant value = co_await pending;
    order << "replied";
    co_return value;
  };
  EXPECT_EQ(awaitTask(caller()), QVariant("nominal"));
  EXPECT_EQ(order, (QStringList{"returned", "handled", "replied"}));
}

TEST_F(MethodChannelTest, AnswerFromAnotherThreadArrivesOnTheUiThread) {
  std::thread worker;
  channel_.setMethodCallHandler([&worker](const MethodCall&, MethodReply reply) {
    // The copied reply stays usable after the handler has returned. The thread is held outside the
    // handler because destroying a joinable std::thread terminates the program.
    worker = std::thread([reply] { reply.success(QStringLiteral("late")); });
  });
  auto caller = [&]() -> QCoro::Task<QThread*> {
    co_await channel_.invokeMethod("slow");
    co_return QThread::currentThread();
  };
  EXPECT_EQ(awaitTask(caller()), QThread::currentThread());
  worker.join();
}

TEST_F(MethodChannelTest, ReplyDroppedUnansweredIsNotImplemented) {
  // The reply is destroyed unanswered when the handler returns; that has to end the call, or
  // awaitTask would wait out its limit.
  channel_.setMethodCallHandler([](const MethodCall&, MethodReply) {});
  EXPECT_THROW(awaitTask(channel_.invokeMethod("forgotten")), MethodNotImplementedException);
}

TEST_F(MethodChannelTest, OnlyTheFirstAnswerCounts) {
  channel_.setMethodCallHandler([](const MethodCall&, MethodReply reply) {
    reply.success(1);
    reply.error("late", "ignored");
    EXPECT_TRUE(reply.answered());
  });
  EXPECT_EQ(awaitTask(channel_.invokeMethod("twice")), QVariant(1));
}

TEST_F(MethodChannelTest, ValuesWithoutCodecFormAreRefused) {
  int handled = 0;
  // QDateTime stands for a type the codec refuses. As an argument it stops the call before the
  // handler runs, so the count stays 0; as a reply it reaches the caller as a PlatformException.
  channel_.setMethodCallHandler([&handled](const MethodCall&, MethodReply reply) {
    ++handled;
    reply.success(QDateTime::currentDateTimeUtc());
  });
  EXPECT_THROW(awaitTask(channel_.invokeMethod("send", QVariantList{QDateTime::currentDateTimeUtc()})),
               std::invalid_argument);
  EXPECT_EQ(handled, 0);
  try {
    awaitTask(channel_.invokeMethod("answer"));
    FAIL() << "a reply without codec form arrived";
  } catch (const PlatformException& e) {
    EXPECT_EQ(e.code(), QStringLiteral("bad_reply"));
  }
}

TEST_F(MethodChannelTest, SendingWithoutReplyDeliversLaterAndDropsEveryAnswer) {
  QStringList received;
  channel_.setMethodCallHandler([&received](const MethodCall& call, MethodReply reply) {
    received << call.method;
    reply.error("ignored", "nobody listens");
  });
  channel_.invokeMethodWithoutReply("openSettings");
  EXPECT_TRUE(received.isEmpty()) << "delivered inside the send";
  testing::processPostedEvents();
  EXPECT_EQ(received, QStringList{"openSettings"});

  // No handler: "not implemented" is dropped as well.
  MethodChannel(QStringLiteral("tovrin_app/nobody"), registry_).invokeMethodWithoutReply("openSettings");
  // The temporary channel is already destroyed when the loop runs here, so the queued send cannot
  // depend on it.
  testing::processPostedEvents();
  EXPECT_THROW(channel_.invokeMethodWithoutReply("send", QVariantList{QDateTime::currentDateTimeUtc()}),
               std::invalid_argument);
  // The refused send threw directly from the call; this turn shows that it left nothing queued
  // either.
  testing::processPostedEvents();
  EXPECT_EQ(received, QStringList{"openSettings"});
}

}  // namespace
}  // namespace tovrin::platform
