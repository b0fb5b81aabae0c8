// The control for one sensitivity between 0 and 1: a title, an optional description behind
// an information button, three preset chips (low 0.2, balanced 0.5, high 0.8), a slider, a
// caption with the owner's value text and "Custom" when no preset matches, and a warning
// below 0.2 or above 0.8.
//
// The tile holds no value of its own: the owner sets the current value (which reports
// nothing back) and sets it again after each report. Reports:
//   - valueMoved: every position while the slider is dragged or stepped with the keyboard;
//   - valuePicked: once per choice: a chip's preset (also the chip already selected, and a
//     chip toggled by an assistive tool), the end of a drag or a click on the slider, and the
//     release of a keyboard step, the last three snapped to a preset within 0.03
//     (AppSettings::snapToPreset).
// The slider works in thousandths, so values such as 0.52 and 0.76 pass through unchanged.
//
// Chips carry the object names prefix + ".low", ".balanced" and ".high" when a prefix is
// given; the other parts are named "title", "descriptionToggle", "description", "slider",
// "valueLabel", "customLabel" and "rangeWarning". UI thread only.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QSlider;
class QToolButton;

namespace tovrin::app {

class Chip;

struct SensitivityTileTexts {
  QString title;
  std::optional<QString> description;
  QString lowLabel;
  QString balancedLabel;  // shown with the default suffix
  QString highLabel;
};

class SensitivityTile final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSliderSteps = 1000;
  static constexpr double kLowPreset = 0.2;
  static constexpr double kBalancedPreset = 0.5;
  static constexpr double kHighPreset = 0.8;

  SensitivityTile(SensitivityTileTexts texts, double value, std::optional<QString> presetIdentifierPrefix = {},
                  QWidget* parent = nullptr);

  double value() const { return value_; }
  // Shows `value`; reports nothing.
  void setValue(double value);
  // The caption under the slider; none hides it unless the value is custom.
  void setValueLabel(std::optional<QString> text);

 signals:
  void valueMoved(double value);
  void valuePicked(double value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Chip* addChip(const QString& label, double preset, const std::optional<QString>& name);
  void toggleDescription();
  void refresh();
  double sliderValue() const;
  void pickSliderValue();

  SensitivityTileTexts texts_;
  double value_;
  std::optional<QString> valueLabel_;
  bool descriptionShown_ = false;
  bool showingValue_ = false;  // the chips are being set to the value: their toggles pick nothing
  int positionAtPress_ = 0;

  QToolButton* descriptionToggle_ = nullptr;
  QLabel* description_ = nullptr;
  Chip* lowChip_ = nullptr;
  Chip* balancedChip_ = nullptr;
  Chip* highChip_ = nullptr;
  QSlider* slider_ = nullptr;
  QWidget* captionRow_ = nullptr;
  QLabel* caption_ = nullptr;
  QLabel* custom_ = nullptr;
  QWidget* warningRow_ = nullptr;
  QLabel* warningIcon_ = nullptr;
  QLabel* warningText_ = nullptr;
};

}  // namespace tovrin::app
