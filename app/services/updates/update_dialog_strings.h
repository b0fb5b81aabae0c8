// The update dialog's texts (widgets/update_prompt.h), given by the calling screen; made in the
// current catalogue's language by currentUpdateDialogStrings() (app_update.h).
#pragma once

#include <QString>
#include <functional>

namespace tovrin::app {

struct UpdateDialogStrings {
  QString title;
  std::function<QString(const QString& productName, const QString& version)> message;
  QString later;
  QString updateNow;
  QString couldNotOpenLink;
};

}  // namespace tovrin::app
