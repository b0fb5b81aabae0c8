// The pieces the scan-scope screens and the dates dialog are made of: a choice row (a radio
// mark, its label, counts at the right and an optional chevron), the counts' up to two
// right-aligned lines, and a large button with an optional second line under its label. They
// only show what they are given. UI thread.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <optional>

#include "packages/ui_kit/button_colors.h"

namespace tovrin::app {

// Up to two lines of small text in the on-surface-variant colour, right-aligned.
QWidget* scopeMeta(const QString& first, const std::optional<QString>& second = std::nullopt);

// A row that acts as one button. `meta` (owned, may be null) stands at the right.
class ScopeChoiceRow final : public QAbstractButton {
  Q_OBJECT

 public:
  ScopeChoiceRow(const QString& label, bool marked, QWidget* meta, bool chevron, QWidget* parent = nullptr);

  bool isMarked() const { return marked_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool marked_;
};

// A full-width button of the kit's look whose label has a second, smaller line.
class TwoLineButton final : public QAbstractButton {
  Q_OBJECT

 public:
  TwoLineButton(ButtonKind kind, const QString& title, const std::optional<QString>& detail, QWidget* parent = nullptr);

  QString title() const { return text(); }
  std::optional<QString> detail() const { return detail_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont detailFont() const;

  ButtonKind kind_;
  std::optional<QString> detail_;
};

}  // namespace tovrin::app
