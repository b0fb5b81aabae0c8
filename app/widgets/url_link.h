// A link to an address (a web page, "mailto:"), drawn like ActionLink. A click asks the
// desktop to open it in another application and awaits the answer; when the desktop answers
// that it did not, and the link is still on screen, a snackbar shows the failure message made
// from the address.
//
//   new UrlLink(QStringLiteral("https://..."), tr("Privacy Policy"), couldNotOpen, services.desktop());
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>

#include "widgets/action_link.h"

namespace tovrin::app {

class Desktop;

class UrlLink final : public ActionLink {
  Q_OBJECT

 public:
  using FailureMessage = std::function<QString(const QString& url)>;

  // `desktop` must outlive the link.
  UrlLink(QString url, const QString& label, FailureMessage failureMessage, Desktop& desktop,
          QWidget* parent = nullptr);

  const QString& url() const { return url_; }

 private:
  void open();
  QCoro::Task<> openAndTellFailure();

  QString url_;
  FailureMessage failureMessage_;
  Desktop& desktop_;
};

}  // namespace tovrin::app
