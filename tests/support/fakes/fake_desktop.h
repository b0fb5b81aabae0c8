// The desktop's dialogs answered from fields (`chosenFolder`, `chosenSaveFile`; none as if
// cancelled), links recorded and answered `linksOpen` (openLink: after `linkHold`, throwing
// `linkFailure` when set), the clipboard a field, shares recorded.
#pragma once

#include <QList>
#include <QUrl>
#include <exception>

#include "services/system/desktop.h"
#include "support/fakes/answer_hold.h"

namespace tovrin::testing {

class FakeDesktop final : public app::Desktop {
 public:
  QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString title) override {
    dialogTitles.append(title);
    co_return chosenFolder;
  }
  QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString title, QString proposedName) override {
    dialogTitles.append(title);
    proposedNames.append(proposedName);
    co_return chosenSaveFile;
  }
  bool openUrl(const QUrl& url) override {
    openedUrls.append(url);
    return linksOpen;
  }
  QCoro::Task<bool> openLink(QUrl url) override {
    openedUrls.append(url);
    co_await linkHold.passage();
    if (linkFailure) std::rethrow_exception(linkFailure);
    co_return linksOpen;
  }
  void copyText(const QString& text) override { clipboard = text; }
  QCoro::Task<> share(QWidget*, app::ShareRequest request) override {
    shared.append(request);
    if (shareFailure) std::rethrow_exception(shareFailure);
    co_return;
  }

  std::optional<QString> chosenFolder;
  std::optional<QString> chosenSaveFile;
  bool linksOpen = true;
  QList<QUrl> openedUrls;
  QString clipboard;
  QStringList dialogTitles;
  QStringList proposedNames;
  QList<app::ShareRequest> shared;
  std::exception_ptr shareFailure;  // share throws it
  std::exception_ptr linkFailure;   // openLink throws it
  AnswerHold linkHold;              // holds openLink's answers
};

}  // namespace tovrin::testing
