/*
 * Shows the owner's value on the chips, slider, caption and warning, and turns input on them into
 * reports. refresh() is the one place where the value reaches the controls; both setters, the
 * description button and theme changes end there. Input leaves value_ alone: a slider move emits
 * valueMoved, while a chip toggle, or the end of a slider gesture seen by eventFilter(), emits
 * valuePicked. The showingValue_ flag and a signal blocker keep the changes made by refresh() from
 * being reported as input.
 */
#include "widgets/sensitivity_tile.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "packages/ui_kit/chip.h"
#include "packages/ui_kit/wrap_layout.h"
#include "services/settings/app_settings.h"
#include "theme/accent_text_colors.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

constexpr int kInfoIconPixels = 16;
constexpr int kInfoButtonPixels = 28;

QLabel* styledLabel(const QString& text, TextStyle style, const QString& name, bool italic = false) {
  auto* label = new QLabel(text);
  QFont font = textFont(style);
  font.setItalic(italic);
  label->setFont(font);
  label->setObjectName(name);
  return label;
}

// Clamps first, so 1.2 gives 1000 and -0.1 gives 0, then rounds: 0.52 gives 520 even if the
// product falls just short of a whole number, which a bare cast would cut to 519.
int sliderPosition(double value) {
  return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * SensitivityTile::kSliderSteps));
}

// The keys that step a slider. The release of another key, such as Tab, must not count as a
// choice.
bool isStepKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

SensitivityTile::SensitivityTile(SensitivityTileTexts texts, double value,
                                 std::optional<QString> presetIdentifierPrefix, QWidget* parent)
    : QWidget(parent), texts_(std::move(texts)), value_(value) {
  const auto catalogue = currentLocalizations().catalogue();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);

  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(styledLabel(texts_.title, TextStyle::titleSmall, QStringLiteral("title")), 1);
  if (texts_.description) {
    descriptionToggle_ = new QToolButton;
    descriptionToggle_->setObjectName(QStringLiteral("descriptionToggle"));
    descriptionToggle_->setAutoRaise(true);
    descriptionToggle_->setMinimumSize(kInfoButtonPixels, kInfoButtonPixels);
    descriptionToggle_->setIconSize(QSize(kInfoIconPixels, kInfoIconPixels));
    connect(descriptionToggle_, &QToolButton::clicked, this, &SensitivityTile::toggleDescription);
    titleRow->addWidget(descriptionToggle_);
  }
  column->addLayout(titleRow);
  if (texts_.description) {
    description_ = styledLabel(*texts_.description, TextStyle::bodySmall, QStringLiteral("description"));
    description_->setWordWrap(true);
    column->addWidget(description_);
  }

  // Without a prefix there is no name, and addChip() then leaves the chip's object name unset.
  const auto chipName = [&](const char* suffix) -> std::optional<QString> {
    if (!presetIdentifierPrefix) return std::nullopt;
    return *presetIdentifierPrefix + QLatin1String(suffix);
  };
  auto* chipRow = new QWidget;
  auto* chips = new WrapLayout(chipRow, 8, 8);
  lowChip_ = addChip(texts_.lowLabel, kLowPreset, chipName(".low"));
  balancedChip_ = addChip(catalogueText(catalogue->sensitivityTileDefaultSuffix(texts_.balancedLabel.toStdString())),
                          kBalancedPreset, chipName(".balanced"));
  highChip_ = addChip(texts_.highLabel, kHighPreset, chipName(".high"));
  for (Chip* chip : {lowChip_, balancedChip_, highChip_}) chips->addWidget(chip);
  column->addWidget(chipRow);

  slider_ = new QSlider(Qt::Horizontal);
  slider_->setObjectName(QStringLiteral("slider"));
  slider_->setAccessibleName(texts_.title);
  slider_->setRange(0, kSliderSteps);
  // A single step is 1000 / 100 = 10 positions, or 0.01; a page step is 100 positions, or 0.1.
  slider_->setSingleStep(kSliderSteps / 100);
  slider_->setPageStep(kSliderSteps / 10);
  // The slider's valueChanged does not tell when a gesture is over; the filter finds that from the
  // release events.
  slider_->installEventFilter(this);
  // Carries the raw position, without snapping. refresh() blocks this signal while it places the
  // slider, so a value set by the owner does not come back as a move.
  connect(slider_, &QSlider::valueChanged, this, [this] { emit valueMoved(sliderValue()); });
  column->addWidget(slider_);

  captionRow_ = new QWidget;
  auto* caption = new QHBoxLayout(captionRow_);
  caption->setContentsMargins(0, 0, 0, 0);
  caption_ = styledLabel({}, TextStyle::labelSmall, QStringLiteral("valueLabel"));
  custom_ = styledLabel(catalogueText(catalogue->sensitivityTileCustomLabel()), TextStyle::labelSmall,
                        QStringLiteral("customLabel"), true);
  caption->addWidget(caption_, 1);
  caption->addWidget(custom_);
  column->addWidget(captionRow_);

  warningRow_ = new QWidget;
  warningRow_->setObjectName(QStringLiteral("rangeWarning"));
  auto* warning = new QHBoxLayout(warningRow_);
  warning->setContentsMargins(0, 0, 0, 0);
  warningIcon_ = new QLabel;
  auto* icon = warningIcon_;
  QLabel* text = styledLabel(catalogueText(catalogue->sensitivityTileOutsideRecommendedRange(
                                 texts_.lowLabel.toStdString(), texts_.highLabel.toStdString())),
                             TextStyle::labelSmall, QStringLiteral("rangeWarningText"), true);
  text->setWordWrap(true);
  warningText_ = text;
  warning->addWidget(icon);
  warning->addWidget(text, 1);
  column->addWidget(warningRow_);

  connect(&Theme::instance(), &Theme::changed, this, &SensitivityTile::refresh);
  // Must come after all the controls are made, since refresh() uses them without null checks,
  // except for the optional description.
  refresh();
}

Chip* SensitivityTile::addChip(const QString& label, double preset, const std::optional<QString>& name) {
  auto* chip = new Chip(label);
  chip->setSelectable(true);
  chip->setShowsCheck(false);
  if (name) chip->setObjectName(*name);
  // Any toggle that is not the tile's own (a click, the keyboard, an assistive tool's toggle
  // action, which emits no click) picks the chip's preset; the owner decides the selection,
  // so the chips show the current value again at once.
  connect(chip, &Chip::toggled, this, [this, preset] {
    // With the value at 0.5, a click on the low chip checks it; refresh() unchecks it again and
    // valuePicked(0.2) goes out. The low chip becomes selected only when the owner answers with
    // setValue(0.2).
    if (showingValue_) return;
    refresh();
    emit valuePicked(preset);
  });
  return chip;
}

// The value is kept as given, even outside 0 to 1; only the slider's position is clamped.
void SensitivityTile::setValue(double value) {
  value_ = value;
  refresh();
}

void SensitivityTile::setValueLabel(std::optional<QString> text) {
  valueLabel_ = std::move(text);
  refresh();
}

void SensitivityTile::toggleDescription() {
  descriptionShown_ = !descriptionShown_;
  refresh();
}

void SensitivityTile::refresh() {
  const auto catalogue = currentLocalizations().catalogue();
  // Empty when no preset matches. The three comparisons below are then false and no chip is
  // checked.
  const std::optional<QString> preset = AppSettings::matchingPreset(value_);
  // setChecked() emits toggled when the state changes. Without the flag, the chip's handler would
  // call refresh() again and report a choice nobody made.
  showingValue_ = true;
  lowChip_->setChecked(preset == QLatin1String("low"));
  balancedChip_->setChecked(preset == QLatin1String("balanced"));
  highChip_->setChecked(preset == QLatin1String("high"));
  showingValue_ = false;
  // While the user holds the handle, a value from the owner must not pull it away from the
  // pointer.
  if (!slider_->isSliderDown()) {
    const QSignalBlocker quiet(slider_);
    slider_->setValue(sliderPosition(value_));
  }
  caption_->setText(valueLabel_.value_or(QString()));
  custom_->setVisible(!preset);
  // The row stays as long as one of its two labels has something to show: a custom value without a
  // label still needs its mark.
  captionRow_->setVisible(valueLabel_.has_value() || !preset);
  // The limits themselves count as inside: 0.2 and 0.8 show no warning, 0.19 and 0.81 do.
  warningRow_->setVisible(value_ < kLowPreset || value_ > kHighPreset);
  const QColor warning = warningText(Theme::instance().brightness());
  // The colour is baked into the pixmap, so the icon is made anew here to follow a theme change.
  warningIcon_->setPixmap(iconPixmap(u"warning_amber", kInfoIconPixels, warning, devicePixelRatioF()));
  QPalette orange = warningText_->palette();
  orange.setColor(QPalette::WindowText, warning);
  warningText_->setPalette(orange);
  // The button and the description are created together, so one check covers both.
  if (descriptionToggle_ != nullptr) {
    description_->setVisible(descriptionShown_);
    const QColor colour = Theme::instance().color(descriptionShown_ ? ColorRole::primary : ColorRole::onSurfaceVariant);
    descriptionToggle_->setIcon(iconPixmap(u"info_outline", kInfoIconPixels, colour, devicePixelRatioF()));
    const QString toggleAction = catalogueText(descriptionShown_ ? catalogue->sensitivityTileHideDescription()
                                                                 : catalogue->sensitivityTileShowDescription());
    descriptionToggle_->setToolTip(toggleAction);
    descriptionToggle_->setAccessibleName(toggleAction);
  }
}

// The cast comes before the division: 520 gives 0.52, where whole-number division would give 0 for
// every position below 1000.
double SensitivityTile::sliderValue() const { return static_cast<double>(slider_->value()) / kSliderSteps; }

void SensitivityTile::pickSliderValue() { emit valuePicked(AppSettings::snapToPreset(sliderValue())); }

bool SensitivityTile::eventFilter(QObject* watched, QEvent* event) {
  if (watched != slider_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // The filter runs before the slider handles the press, so this is the position before the
      // click can move it. A click that takes it from 500 to 600 is then recognised at the
      // release.
      positionAtPress_ = slider_->value();
      break;
    case QEvent::MouseButtonRelease:
      // Seen before the slider ends the drag: a drag, or a click that moved the value.
      if (slider_->isSliderDown() || slider_->value() != positionAtPress_) pickSliderValue();
      break;
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      // A held key may send repeated releases; only the real one ends the step. The positions in
      // between have already gone out through valueMoved.
      if (!key->isAutoRepeat() && isStepKey(key->key())) pickSliderValue();
      break;
    }
    default:
      break;
  }
  // The events are only watched; the base class lets them through, so the slider still acts on
  // them.
  return QWidget::eventFilter(watched, event);
}

}  // namespace tovrin::app
