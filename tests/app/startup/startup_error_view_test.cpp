// The start-up error view tells the user in words what failed: each step's sentence names no
// internal step, the technical details and the log's place stand below it.
#include "startup/startup_error_view.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace tovrin::app {
namespace {

// Checks the wording of a failed start at two levels: startupFailureReason, which turns a step's
// name into a sentence, and StartupErrorView, which places that sentence with the technical
// details in labels. The labels are found by object name, so renaming one in the view breaks these
// tests.
QString textOf(const QWidget& view, const char* name) {
  const auto* label = view.findChild<QLabel*>(QString::fromLatin1(name));
  // A missing label gives a marker text, so the comparison fails with a readable value instead of
  // a crash on a null pointer.
  return label != nullptr ? label->text() : QStringLiteral("<missing>");
}

TEST(StartupErrorViewTest, EachStepHasASentenceWithoutItsInternalName) {
  // Only a fragment of each sentence is fixed, which leaves the rest free to be reworded. The last
  // row is a step name without a sentence of its own: it must get the general one.
  const struct {
    const char* step;
    const char* says;
  } cases[] = {
      {"bridge_init", "Installing Tovrin again"},      {"app_support_root", "folder where it keeps its data"},
      {"folder_access_restore", "reopen the folders"}, {"android_app_data_init", "Something went wrong"},
      {"a_step_added_later", "Something went wrong"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    const QString step = QString::fromLatin1(c.step);
    const QString reason = startupFailureReason(step);
    EXPECT_TRUE(reason.contains(QString::fromLatin1(c.says))) << reason.toStdString();
    EXPECT_FALSE(reason.contains(step));
    // Wider than the check above: it also catches the name of another step, such as bridge_init in
    // the sentence for app_support_root.
    EXPECT_FALSE(reason.contains(QLatin1Char('_')));
    EXPECT_TRUE(reason.front().isUpper() && reason.endsWith(QLatin1Char('.')));
  }
}

TEST(StartupErrorViewTest, TheSentenceLeadsAndTheDetailsFollow) {
  const StartupErrorView withLog(QStringLiteral("bridge_init"), QStringLiteral("the library <b>could</b> not load"),
                                 QStringLiteral("/home/kim/.local/share/logs/tovrin.log"));
  EXPECT_EQ(textOf(withLog, "startupErrorTitle"), QStringLiteral("Tovrin could not start"));
  EXPECT_EQ(textOf(withLog, "startupErrorReason"), startupFailureReason(QStringLiteral("bridge_init")));
  EXPECT_EQ(textOf(withLog, "startupErrorText"), QStringLiteral("bridge_init: the library <b>could</b> not load"));
  // text() returns the source string whether or not the label renders it as rich text, so the
  // comparison above cannot tell the two apart.
  EXPECT_EQ(withLog.findChild<QLabel*>(QStringLiteral("startupErrorText"))->textFormat(), Qt::PlainText)
      << "the error's markup is shown as it is";
  EXPECT_EQ(textOf(withLog, "startupErrorLog"),
            QStringLiteral("Details are in the diagnostics log: /home/kim/.local/share/logs/tovrin.log"));

  // An empty log path selects the other sentence, instead of one that ends in no path.
  const StartupErrorView withoutLog(QStringLiteral("app_support_root"), QStringLiteral("read-only"), QString());
  EXPECT_EQ(textOf(withoutLog, "startupErrorLog"), QStringLiteral("No diagnostics log could be written."));
}

}  // namespace
}  // namespace tovrin::app
