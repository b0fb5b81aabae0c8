// One row of the summary's figures: an icon (20 px, in the row's colour), the label with the
// value text under it in small type and, for a savings row, a right-aligned column with the
// bytes and their share of the scanned bytes. Rows without a colour draw their icon in the
// text colour.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

#include "theme/color_role.h"

namespace tovrin::app {

class TextLabel;

struct StatRowContent {
  QString iconName;
  QString label;
  QString value;
  std::optional<QColor> colour;    // none: the text colour
  std::optional<QString> savings;  // formatted bytes; none for rows without a savings figure
  std::optional<QString> share;    // "12%", shown under the savings; none: no percent
};

class StatRow final : public QWidget {
  Q_OBJECT

 public:
  // `textRole`: the colour role of the texts (on the card, on-primary-container).
  StatRow(const StatRowContent& content, ColorRole textRole, QWidget* parent = nullptr);

  QString valueText() const;
  std::optional<QString> shareText() const;

 private:
  TextLabel* value_ = nullptr;
  TextLabel* share_ = nullptr;
};

}  // namespace tovrin::app
