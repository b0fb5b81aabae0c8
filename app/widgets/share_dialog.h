// The share sheet of this desktop: a small dialog that copies a text, opens it as an e-mail
// (a shared file attached through xdg-email, else a mailto: address with subject and body)
// and, when a file is shared, shows the file in its folder.
#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <optional>

namespace tovrin::app {

class ShareDialog final : public QDialog {
  Q_OBJECT

 public:
  // Shares `text` with `subject`, and `filePath` when given. The dialog stands below `origin`
  // (a control's rectangle in screen coordinates), or centred on it when `anchored` is false.
  ShareDialog(QString text, QString subject, std::optional<QString> filePath, QRect origin, bool anchored,
              QWidget* parent = nullptr);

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
  void showInFolder();
  void placeAtOrigin();

  QString text_;
  QString subject_;
  std::optional<QString> filePath_;
  QRect origin_;
  bool anchored_ = false;
};

}  // namespace tovrin::app
