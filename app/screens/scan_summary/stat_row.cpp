/*
 * Builds one row of figures from a content record, laid out left to right as icon, wrapping texts
 * and an optional right-hand column. The constructor does all the work: it reads the content once,
 * and the row keeps just the value and share labels so that their texts can be read back. The
 * optional fields decide which widgets exist, and the share depends on the savings being there.
 * The icon alone listens to the theme here, since its pixmap has to be drawn again in the new
 * colour.
 */
#include "screens/scan_summary/stat_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "packages/ui_kit/text_label.h"
#include "theme/icon_font.h"
#include "theme/theme.h"

namespace tovrin::app {
namespace {

constexpr int kIconSize = 20;

// The icon in a fixed colour, or in the role's colour as the theme changes.
class RowIcon final : public QLabel {
 public:
  RowIcon(const QString& name, std::optional<QColor> colour, ColorRole role)
      : name_(name), colour_(colour), role_(role) {
    setFixedSize(kIconSize, kIconSize);
    paintIcon();
    // With this icon as the receiver, the connection ends when the icon is destroyed, though the
    // theme lives on.
    connect(&Theme::instance(), &Theme::changed, this, &RowIcon::paintIcon);
  }

 private:
  void paintIcon() {
    // A fixed colour wins over the role, so a theme change redraws such an icon in the same
    // colour. The pixel ratio is read at each redraw.
    setPixmap(iconPixmap(name_, kIconSize, colour_.value_or(Theme::instance().color(role_)), devicePixelRatioF()));
  }

  QString name_;
  std::optional<QColor> colour_;
  ColorRole role_;
};

}  // namespace

StatRow::StatRow(const StatRowContent& content, ColorRole textRole, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 6, 0, 6);
  row->setSpacing(12);
  row->addWidget(new RowIcon(content.iconName, content.colour, textRole), 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* label = new TextLabel(content.label, TextStyle::bodyMedium, textRole);
  label->setWordWrap(true);
  label->setObjectName(QStringLiteral("statRow.label"));
  value_ = new TextLabel(content.value, TextStyle::bodySmall, textRole);
  value_->setWordWrap(true);
  value_->setObjectName(QStringLiteral("statRow.value"));
  texts->addWidget(label);
  texts->addWidget(value_);
  row->addLayout(texts, 1);

  // Without savings the row ends here: a share given alone is not shown, and share_ stays null.
  if (!content.savings) return;
  auto* figures = new QVBoxLayout;
  figures->setSpacing(2);
  auto* savings = new TextLabel(*content.savings, TextStyle::labelLarge, textRole);
  savings->setAlignment(Qt::AlignRight);
  savings->setObjectName(QStringLiteral("statRow.savings"));
  figures->addWidget(savings);
  if (content.share) {
    share_ = new TextLabel(*content.share, TextStyle::bodySmall, textRole);
    share_->setAlignment(Qt::AlignRight);
    share_->setObjectName(QStringLiteral("statRow.share"));
    figures->addWidget(share_);
  }
  // Takes up the spare height, so the figures stay level with the label when the texts beside them
  // wrap.
  figures->addStretch(1);
  row->addLayout(figures);
}

QString StatRow::valueText() const { return value_->text(); }

std::optional<QString> StatRow::shareText() const {
  // Null means that no share label was made, which is different from a label with empty text.
  if (share_ == nullptr) return std::nullopt;
  return share_->text();
}

}  // namespace tovrin::app
