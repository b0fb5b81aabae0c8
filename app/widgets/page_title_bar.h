// The title bar of a pushed page: the back arrow ("nav.back") and the page's title in the
// large title style ("<objectName>.title" of the bar).
#pragma once

#include <QWidget>

namespace tovrin::app {

class TextLabel;

class PageTitleBar final : public QWidget {
  Q_OBJECT

 public:
  PageTitleBar(const QString& objectName, const QString& title, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QString title() const;

 private:
  TextLabel* title_;
};

}  // namespace tovrin::app
