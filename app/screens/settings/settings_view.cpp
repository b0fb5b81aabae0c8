/*
 * Builds the cards once and afterwards refreshes their controls. Construction registers switches,
 * steppers and format chips together with the AppSettings field they stand for; `show` walks those
 * tables, while a user's change to a field runs `apply`, which hands the owner a changed copy of
 * the shown record. The owner then calls `show` again, often while the control's signal is still
 * being delivered, so a refresh must not report a change. Until the first `show` the view holds a
 * default state.
 */
#include "screens/settings/settings_view.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "packages/ui_kit/chip.h"
#include "packages/ui_kit/drop_down.h"
#include "packages/ui_kit/segmented_control.h"
#include "packages/ui_kit/text_label.h"
#include "packages/ui_kit/toggle_row.h"
#include "screens/settings/count_stepper.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/format_bytes.h"
#include "widgets/sensitivity_tile.h"

namespace tovrin::app {

namespace {

constexpr int kCardSpacing = 16;

// Answers the position of the first item whose data equals `value`, or -1. An invalid QVariant may
// be looked for too: it finds the language list's system item.
int indexOfValue(const QComboBox* box, const QVariant& value) {
  for (int index = 0; index < box->count(); ++index) {
    if (box->itemData(index) == value) return index;
  }
  return -1;
}

}  // namespace

SettingsView::SettingsView(SettingsViewActions& actions, QWidget* parent) : QWidget(parent), actions_(actions) {
  setObjectName(QStringLiteral("settings.view"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, kCardSpacing, 0, kCardSpacing);
  column->setSpacing(kCardSpacing);
  addSensitivityCard();
  addReviewCard();
  addKeeperCard();
  addScopeCard();
  addAppearanceCard();
  addRemindersCard();
  addDataPrivacyCard();
  addRecentCard();
  addDiagnosticsCard();
  addResetCard();
  addShareAndRateCard();
  addAboutCard();
  column->addStretch(1);
}

SectionCard* SettingsView::addCard(const QString& name, SectionCard::Kind kind, const QString& icon,
                                   const QString& title) {
  auto* card = new SectionCard(kind, icon, title);
  card->setObjectName(QStringLiteral("settings.section.") + name);
  layout()->addWidget(card);
  cards_.append(card);
  return card;
}

ToggleRow* SettingsView::addSwitch(QVBoxLayout* into, const QString& name, const QString& title,
                                   const QString& subtitle, bool AppSettings::*field) {
  auto* row = new ToggleRow(ToggleRow::Control::switchControl, title, subtitle);
  row->setObjectName(name);
  row->setSideInset(0);  // the card's padding keeps it in line with the card's other rows
  into->addWidget(row);
  // Once entered here, the row is refreshed by `show` without further code.
  switches_.insert(row, field);
  connect(row, &ToggleRow::toggled, this, [this, field](bool on) { apply(field, on); });
  return row;
}

void SettingsView::addStepper(QVBoxLayout* into, const QString& name, const QString& label,
                              qint64 AppSettings::*field) {
  // The state is still the default one at this point; the first `show` brings the real number.
  auto* stepper = new CountStepper(name, label, state_.shown.*field);
  into->addWidget(stepper);
  steppers_.insert(stepper, field);
  connect(stepper, &CountStepper::stepped, this, [this, field](qint64 value) { apply(field, value); });
}

void SettingsView::show(const SettingsViewState& state) {
  // Stored first, because the handlers build their change from `state_.shown`.
  state_ = state;
  const AppSettings& shown = state_.shown;
  similarTile_->setValue(shown.duplicateSensitivity);
  blurTile_->setValue(shown.blurSensitivity);
  for (auto row = switches_.cbegin(); row != switches_.cend(); ++row) {
    // A toggled signal sent by setChecked would otherwise come back as a user's change and start
    // another save.
    const QSignalBlocker quiet(row.key());
    row.key()->setChecked(shown.*row.value());
  }
  for (auto stepper = steppers_.cbegin(); stepper != steppers_.cend(); ++stepper) {
    stepper.key()->setValue(shown.*stepper.value());
  }
  {
    const QSignalBlocker quiet(rawJpg_);
    // The enum's value is used as the segment's position, so the two orders must stay equal.
    rawJpg_->setCurrentIndex(static_cast<int>(shown.rawJpgPreference));
  }
  // "All" is derived, not stored: with BMP alone switched off it shows unchecked.
  bool allOn = true;
  for (const auto& [chip, field] : formatChips_) {
    chip->setChecked(shown.*field);
    allOn = allOn && shown.*field;
  }
  allFormats_->setChecked(allOn);
  {
    const QSignalBlocker quiet(appearance_);
    appearance_->setCurrentIndex(static_cast<int>(shown.appearanceMode));
  }
  {
    const QSignalBlocker quiet(language_);
    // No language looks for the system item. A tag that is not offered shows item 0, while the
    // stored tag stays as it is.
    const int index = indexOfValue(language_, shown.language ? QVariant(*shown.language) : QVariant());
    language_->setCurrentIndex(index < 0 ? 0 : index);
  }
  {
    const QSignalBlocker quiet(tidyReminder_);
    tidyReminder_->setCurrentIndex(static_cast<int>(shown.tidyReminder));
  }
  // Comparing the optional with false holds for an answered no, not for a missing answer.
  deniedRow_->setVisible(shown.tidyReminder != TidyReminderCadence::off && state_.notificationsAllowed == false);
  showAutoEmptyDays();
  {
    const QSignalBlocker quiet(usageCounts_);
    usageCounts_->setChecked(state_.usageCountsOn);
  }
  showRecents();
  const auto texts = currentLocalizations().catalogue();
  diagnosticsSize_->setText(
      catalogueText(texts->settingsDiagnosticsSizeLabel(formatBytes(state_.diagnosticsSizeBytes).toStdString())));
  rateRow_->setVisible(state_.rateStore.has_value());
  rateSubtitle_->setText(rateStoreSubtitle(*texts, state_.rateStore).value_or(QString()));
}

// The four offered days, and a stored other number as an item of its own after them (the
// screen never stores one, and opening it must not change it).
void SettingsView::showAutoEmptyDays() {
  const QSignalBlocker quiet(autoEmpty_);
  const qint64 days = state_.shown.autoEmptyTrashDays;
  // Removed before the lookup, so extra items do not pile up: 14 days becomes item 4, behind 0, 7,
  // 30 and 90; a later 30 drops it and selects item 2.
  const int stray = autoEmpty_->findData(QStringLiteral("stray"), Qt::UserRole + 1);
  if (stray >= 0) autoEmpty_->removeItem(stray);
  int index = indexOfValue(autoEmpty_, QVariant(days));
  if (index < 0) {
    const auto texts = currentLocalizations().catalogue();
    autoEmpty_->addItem(catalogueText(texts->settingsDaysCount(days)), QVariant(days));
    index = autoEmpty_->count() - 1;
    // The mark has a role of its own, apart from the days that itemData reads by default.
    autoEmpty_->setItemData(index, QStringLiteral("stray"), Qt::UserRole + 1);
  }
  autoEmpty_->setCurrentIndex(index);
}

}  // namespace tovrin::app
