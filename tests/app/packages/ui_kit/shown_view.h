// Fixtures of the update views' tests: a shown window with one child view, what the window
// shows over it, and an opener that records the addresses it is asked to open.
#pragma once

#include <QLabel>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "packages/ui_kit/snackbar.h"
#include "widgets/update_prompt.h"

namespace tovrin::testing {

inline app::UpdateDialogStrings testDialogStrings() {
  app::UpdateDialogStrings strings;
  strings.title = QStringLiteral("Update available");
  strings.message = [](const QString& product, const QString& version) {
    return QStringLiteral("%1 %2 is ready.").arg(product, version);
  };
  strings.later = QStringLiteral("Later");
  strings.updateNow = QStringLiteral("Update now");
  strings.couldNotOpenLink = QStringLiteral("Could not open the download link.");
  return strings;
}

// What a recording opener answers: the link opened, nothing took it, or the desktop failed.
enum class OpenerAnswer { opens, declines, throws };

struct ShownView {
  ShownView() : window(std::make_unique<QWidget>()) {
    window->resize(640, 480);
    view = new QWidget(window.get());
    window->show();
  }
  // The snackbar's text; empty when the window shows none.
  QString snackbarText() const {
    const auto* snackbar = window->findChild<app::Snackbar*>(QStringLiteral("snackbar"));
    return snackbar ? snackbar->text() : QString();
  }
  app::UpdatePromptDialog* dialog() const { return window->findChild<app::UpdatePromptDialog*>(); }
  // Records each address in `opened` and answers as `answer` says.
  app::UrlOpener recordingOpener(OpenerAnswer answer = OpenerAnswer::opens) {
    return [this, answer](QUrl url) { return record(std::move(url), answer); };
  }
  QCoro::Task<bool> record(QUrl url, OpenerAnswer answer) {
    opened.append(url);
    if (answer == OpenerAnswer::throws) throw std::runtime_error("the desktop failed");
    co_return answer == OpenerAnswer::opens;
  }

  std::unique_ptr<QWidget> window;
  QWidget* view = nullptr;
  QList<QUrl> opened;
};

}  // namespace tovrin::testing
