// Screenshot states of start-up: the first window as start-up shows it (the root view with
// the home screen, on fake services), and the view that stands in its place when a step
// failed, here the analysis library that was not found.
#include <QVBoxLayout>
#include <memory>

#include "bridge_client/kernel_errors.h"
#include "startup/root_view.h"
#include "startup/startup_error_view.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/screenshot_registry.h"

namespace tovrin::tools {
namespace {

void fill(ScreenshotShot& shot, QWidget* content) {
  auto* column = new QVBoxLayout(shot.window);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(content);
}

const ScreenshotRegistration kFirstWindow(QStringLiteral("first_window"), [](ScreenshotShot& shot) {
  fill(shot, new app::RootView(std::make_unique<testing::FakeAppServices>()));
});

const ScreenshotRegistration kStartupError(QStringLiteral("startup_error"), [](ScreenshotShot& shot) {
  const app::KernelLibLoadError missing(
      "(libtovrin_bridge.so: cannot open shared object file: No such file or directory)");
  fill(shot, new app::StartupErrorView(QStringLiteral("bridge_init"), QString::fromUtf8(missing.what()),
                                       QStringLiteral("/home/alex/.local/share/QuorvelWorks/Tovrin/logs/tovrin.log")));
});

}  // namespace
}  // namespace tovrin::tools
