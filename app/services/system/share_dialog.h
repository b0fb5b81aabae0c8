// The share sheet of this desktop: a small dialog that copies a text, opens it as an e-mail
// and, when a file is shared, shows the file in its folder. The e-mail attaches a shared file
// through xdg-email; without it (or without a file) it is a mailto: link with the subject and
// the body, which then names the file's path. The dialog closes once the mail program was
// started; when none can be, it stays open and says so.
#pragma once

#include <qcoro/qcorotask.h>
#include <QDialog>
#include <QRect>
#include <QString>
#include <optional>

class QLabel;
class QPushButton;

namespace tovrin::app {

class ShareDialog final : public QDialog {
  Q_OBJECT

 public:
  // Shares `text` with `subject`, and `filePath` when given. The dialog stands below `origin`
  // (a control's rectangle in screen coordinates), or centred on it when `anchored` is false.
  ShareDialog(QString text, QString subject, std::optional<QString> filePath, QRect origin, bool anchored,
              QWidget* parent = nullptr);

  // Opens `dialog` window-modal and completes once it is closed, then deletes it. A dialog
  // destroyed with its window before that leaves the task waiting. UI thread.
  static QCoro::Task<> openUntilClosed(ShareDialog* dialog);

  // The rectangle a share sheet comes from: the control's, in screen coordinates, once it has
  // been laid out (shown); else a 1 × 1 rectangle in the middle of the primary screen.
  // `anchored` tells which. UI thread.
  static QRect originOf(const QWidget* control, bool* anchored);

 protected:
  // Places the dialog once its size is final.
  void showEvent(QShowEvent* event) override;

 private:
  void copyText();
  void openEmail();
  QCoro::Task<> composeEmail();
  void showInFolder();
  void placeAtOrigin();

  QString text_;
  QString subject_;
  std::optional<QString> filePath_;
  QRect origin_;
  bool anchored_ = false;
  QPushButton* emailButton_ = nullptr;
  QLabel* mailFailed_ = nullptr;
};

}  // namespace tovrin::app
