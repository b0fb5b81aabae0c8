// Finding a screen's widgets by objectName and clicking them, for tests that drive real
// widgets: only the widgets that would show with `root` count (a hidden page's controls do not).
#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

namespace tovrin::testing {

// The widgets below `root` named `name` that are visible as far as `root` goes, in creation order.
template <typename T = QWidget>
QList<T*> shownChildren(const QWidget& root, const QString& name) {
  QList<T*> shown;
  for (T* widget : root.findChildren<T*>(name)) {
    if (widget->isVisibleTo(&root)) shown.append(widget);
  }
  return shown;
}

// The first of them, or null.
template <typename T = QWidget>
T* shownChild(const QWidget& root, const QString& name) {
  const QList<T*> shown = shownChildren<T>(root, name);
  return shown.isEmpty() ? nullptr : shown.front();
}

// A left click at the centre of `widget`; fails the test when there is none.
inline void clickCentre(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

}  // namespace tovrin::testing
