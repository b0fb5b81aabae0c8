// The cards of the settings view, top to bottom.
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "packages/ui_kit/chip.h"
#include "packages/ui_kit/drop_down.h"
#include "packages/ui_kit/expandable_tile.h"
#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/segmented_control.h"
#include "packages/ui_kit/text_label.h"
#include "packages/ui_kit/toggle_row.h"
#include "packages/ui_kit/wrap_layout.h"
#include "screens/settings/count_stepper.h"
#include "screens/settings/settings_view.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/product_name.h"
#include "widgets/sensitivity_tile.h"

namespace tovrin::app {

namespace {

// Runs `action` on a left click released inside the watched row, wherever in it (its label and
// icon included), so the whole row is the control and not only its button.
class RowClick final : public QObject {
 public:
  // The row becomes the parent, so the filter is deleted with it and the caller need not keep the
  // pointer. The action must stay callable for as long as the row exists.
  RowClick(QWidget* row, std::function<void()> action) : QObject(row), action_(std::move(action)) {
    row->installEventFilter(this);
  }

 protected:
  // Mouse events that a child leaves unaccepted travel up to the row and pass through here, which
  // is how a click on the label or icon counts. A child that accepts the release ends its journey
  // there, and the action does not run. Answering false lets the row handle the event as usual;
  // true consumes it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The cast relies on the filter being installed on the row alone, in the constructor.
    const auto* row = static_cast<QWidget*>(watched);
    // After a press Qt keeps sending the mouse to the same widget, so a release can lie outside:
    // in a row 400 wide, one at x = 410 is ignored, and dragging off the row cancels the click.
    if (mouse->button() != Qt::LeftButton || !row->rect().contains(mouse->position().toPoint())) return false;
    action_();
    return true;
  }

 private:
  std::function<void()> action_;
};

// The languages offered, each under its own name in every language.
struct LanguageItem {
  // UTF-8 text, decoded with fromUtf8 when the list is filled.
  const char* name;
  // The value stored in AppSettings::language and looked up again by `show`. Changing a tag here
  // makes records stored with the old one display as the system item.
  const char* tag;
};
// List order is display order. The system item is added in front, so entry 0 ("en") becomes item 1
// of the drop-down and the tenth ("it") item 10.
constexpr LanguageItem kLanguages[] = {
    {"English", "en"},
    {"Español", "es"},
    {"Français", "fr"},
    {"Deutsch", "de"},
    {"简体中文", "zh-Hans"},
    {"日本語", "ja"},
    {"Português (Brasil)", "pt-BR"},
    {"Русский", "ru"},
    {"한국어", "ko"},
    {"Italiano", "it"},
};

// The days offered, in display order; 0 stands for never. Any other stored number gets a temporary
// item from `showAutoEmptyDays`.
constexpr qint64 kAutoEmptyDays[] = {0, 7, 30, 90};

// Makes a wrapping text without a parent; the caller has to put it into a layout, which hands it
// to that layout's widget.
TextLabel* paragraph(const QString& text, TextStyle style = TextStyle::bodySmall,
                     ColorRole role = ColorRole::onSurfaceVariant) {
  auto* label = new TextLabel(text, style, role);
  label->setWordWrap(true);
  return label;
}

// Goes through `paragraph`, so headings wrap too when a translation is long.
TextLabel* label(const QString& text) { return paragraph(text, TextStyle::titleSmall, ColorRole::onSurface); }

// The colour is read from the theme at the call and painted into the pixmap, so the icon itself
// holds no link to the theme.
QIcon themedIcon(const QString& name) {
  return QIcon(iconPixmap(name, 18, Theme::instance().color(ColorRole::onSurfaceVariant)));
}

// Borrowed pointers into a row that its layout's widget owns. They are valid as long as the view;
// most cards need just the button, the rate row also needs the other two.
struct ActionRow {
  QWidget* row;
  TextLabel* subtitle;
  KitButton* button;
};

// A row of a title, a subtitle and a tonal button at the end.
ActionRow addActionRow(QVBoxLayout* into, const QString& name, const QString& title, const QString& subtitle,
                       const QString& buttonLabel) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(label(title));
  TextLabel* explanation = paragraph(subtitle);
  // Derived from the button's name, so "settings.rateApp" gives "settings.rateApp.subtitle" and
  // the two can be found separately.
  explanation->setObjectName(name + QStringLiteral(".subtitle"));
  texts->addWidget(explanation);
  // The stretch gives the texts the spare width, which pushes the button to the end of the row.
  line->addLayout(texts, 1);
  auto* button = new KitButton(ButtonKind::tonal, buttonLabel);
  // The plain name goes to the button, not to the row around it.
  button->setObjectName(name);
  line->addWidget(button, 0, Qt::AlignVCenter);
  into->addWidget(row);
  return {row, explanation, button};
}

}  // namespace

// Like the other card builders, runs once from the constructor, before the first `show`: it
// creates controls, stores the pointers `show` needs and connects the signals. The order of the
// builder calls there is the order on screen. Texts are taken from the catalogue here, so a new
// language needs a new view, not another `show`.
void SettingsView::addSensitivityCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("sensitivity"), SectionCard::Kind::plain, QStringLiteral("tune"),
                              catalogueText(texts->settingsSectionSensitivity()));
  // The texts are positional: title, description, then the three labels from conservative to
  // aggressive. Swapping two of them compiles and mislabels the slider.
  similarTile_ = new SensitivityTile(
      {catalogueText(texts->settingsSimilarSensitivityTitle()),
       catalogueText(texts->settingsSimilarSensitivityDescription()), catalogueText(texts->settingsConservativeLabel()),
       catalogueText(texts->commonBalanced()), catalogueText(texts->settingsAggressiveLabel())},
      state_.shown.duplicateSensitivity, QStringLiteral("settings.preset.similar"));
  similarTile_->setObjectName(QStringLiteral("settings.similarSensitivity"));
  blurTile_ = new SensitivityTile(
      {catalogueText(texts->settingsBlurSensitivityTitle()), catalogueText(texts->settingsBlurSensitivityDescription()),
       catalogueText(texts->settingsLenientLabel()), catalogueText(texts->commonBalanced()),
       catalogueText(texts->settingsStrictLabel())},
      state_.shown.blurSensitivity, QStringLiteral("settings.preset.blur"));
  blurTile_->setObjectName(QStringLiteral("settings.blurSensitivity"));
  // Both tiles get the same wiring. The two pairs must have one type, here a tile and a pointer to
  // a double field, or the braced list does not compile; `field` is captured by copy because the
  // loop variable ends with its pass.
  for (auto [tile, field] : {std::pair{similarTile_, &AppSettings::duplicateSensitivity},
                             std::pair{blurTile_, &AppSettings::blurSensitivity}}) {
    card->body()->addWidget(tile);
    // While the slider moves, the whole shown record is copied with one field changed and merely
    // previewed. Dragging from 0.5 to 0.7 refreshes the controls at the steps between, but starts
    // no save and leaves the saved record at 0.5.
    connect(tile, &SensitivityTile::valueMoved, this, [this, field](double value) {
      AppSettings next = state_.shown;
      next.*field = value;
      actions_.previewSettings(next);
    });
    // The picked value goes the full way through `apply`, so one drag ends in one stored change,
    // compared with the value from before it.
    connect(tile, &SensitivityTile::valuePicked, this, [this, field](double value) { apply(field, value); });
  }
}

// Needs no member pointers of its own: `addSwitch` registers the rows, connects them and leaves
// the refresh to `show`. Another boolean setting takes one more call with its field.
void SettingsView::addReviewCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("reviewSuggestions"), SectionCard::Kind::plain,
                              QStringLiteral("rate_review"), catalogueText(texts->settingsSectionReviewSuggestions()));
  addSwitch(card->body(), QStringLiteral("settings.splitBurstsTab"), catalogueText(texts->settingsBurstsTabTitle()),
            catalogueText(texts->settingsBurstsTabSubtitle()), &AppSettings::splitBurstsTab);
  addSwitch(card->body(), QStringLiteral("settings.hideEverythingElseTab"),
            catalogueText(texts->settingsHideEverythingElseTabTitle()),
            catalogueText(texts->settingsHideEverythingElseTabSubtitle()), &AppSettings::hideEverythingElseTab);
  addSwitch(card->body(), QStringLiteral("settings.showPreviouslyKeptPhotos"),
            catalogueText(texts->settingsShowPreviouslyKeptTitle()),
            catalogueText(texts->settingsShowPreviouslyKeptSubtitle()), &AppSettings::showPreviouslyKeptPhotos);
}

void SettingsView::addKeeperCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("keeper"), SectionCard::Kind::plain, QStringLiteral("star"),
                              catalogueText(texts->settingsSectionKeeperPhotoSettings()));
  card->body()->addWidget(label(catalogueText(texts->settingsRawJpgPairsLabel())));
  card->body()->addWidget(paragraph(catalogueText(texts->settingsRawJpgPairsExplanation())));
  // In the order of RawJpgPreference.
  rawJpg_ =
      new SegmentedControl({catalogueText(texts->settingsPreferRaw()), catalogueText(texts->settingsPreferJpg()),
                            catalogueText(texts->settingsNoPreference()), catalogueText(texts->settingsKeepBoth())});
  rawJpg_->setObjectName(QStringLiteral("settings.rawJpgPreference"));
  rawJpg_->setAccessibleName(catalogueText(texts->settingsRawJpgPairsLabel()));
  card->body()->addWidget(rawJpg_);
  // The segment's position is cast to the enum and `show` casts it back. Position 1 is the JPG
  // segment, so the enum's second value must mean that too; moving one without the other would
  // store a preference the label does not name.
  connect(rawJpg_, &SegmentedControl::currentChanged, this,
          [this](int index) { apply(&AppSettings::rawJpgPreference, static_cast<RawJpgPreference>(index)); });

  // The steppers sit in a widget of their own, which becomes the content of the expandable tile.
  // They exist from the start, so `show` sets their numbers whether the tile is open or closed.
  auto* counts = new QWidget;
  auto* countRows = new QVBoxLayout(counts);
  countRows->setContentsMargins(0, 0, 0, 8);
  countRows->addWidget(paragraph(catalogueText(texts->settingsKeepCountExplanation())));
  // The three counts are independent qint64 fields; a step applies its own field and leaves the
  // other two as shown.
  addStepper(countRows, QStringLiteral("settings.keepCount.small"), catalogueText(texts->settingsKeepCountSmallLabel()),
             &AppSettings::keepCountSmall);
  addStepper(countRows, QStringLiteral("settings.keepCount.medium"),
             catalogueText(texts->settingsKeepCountMediumLabel()), &AppSettings::keepCountMedium);
  addStepper(countRows, QStringLiteral("settings.keepCount.large"), catalogueText(texts->settingsKeepCountLargeLabel()),
             &AppSettings::keepCountLarge);
  auto* keepCount = new ExpandableTile(catalogueText(texts->settingsKeepCountTitle()), counts);
  keepCount->setObjectName(QStringLiteral("settings.keepCount"));
  keepCount->setSideInset(0);  // in line with the card's other rows
  keepCount->header()->setObjectName(QStringLiteral("settings.keepCount.header"));
  card->body()->addWidget(keepCount);
}

// Two kinds of control meet here: switches that `addSwitch` looks after, and format chips that are
// kept in `formatChips_` because the "All" chip has to be worked out from them.
void SettingsView::addScopeCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("scope"), SectionCard::Kind::plain, QStringLiteral("folder"),
                              catalogueText(texts->settingsSectionScope()));
  addSwitch(card->body(), QStringLiteral("settings.includeSubfolders"),
            catalogueText(texts->settingsIncludeSubfoldersTitle()),
            catalogueText(texts->settingsIncludeSubfoldersSubtitle()), &AppSettings::includeSubfolders);
  addSwitch(card->body(), QStringLiteral("settings.compareAcrossFolders"),
            catalogueText(texts->settingsCompareAcrossFoldersTitle()),
            catalogueText(texts->settingsCompareAcrossFoldersSubtitle()), &AppSettings::compareAcrossFolders);
  card->body()->addWidget(label(catalogueText(texts->settingsFileTypesLabel())));

  auto* chips = new QWidget;
  auto* wrap = new WrapLayout(chips);
  // Stands for no field. `show` checks it when the seven formats are on, and a click on it writes
  // to those seven.
  allFormats_ = new Chip(catalogueText(texts->settingsFileTypeAll()));
  allFormats_->setObjectName(QStringLiteral("settings.fileType.all"));
  allFormats_->setSelectable(true);
  wrap->addWidget(allFormats_);
  const std::pair<const char*, bool AppSettings::*> formats[] = {
      {"JPEG", &AppSettings::enableJpeg}, {"PNG", &AppSettings::enablePng},   {"HEIC / HEIF", &AppSettings::enableHeic},
      {"TIFF", &AppSettings::enableTiff}, {"WEBP", &AppSettings::enableWebp}, {"BMP", &AppSettings::enableBmp},
      {"RAW", &AppSettings::enableRaw}};
  // Parallel to `formats`: same length, same order, walked by `position`. Position 2 gives the
  // "HEIC / HEIF" chip the name "settings.fileType.heic". An entry added to one array needs its
  // partner in the other, or the index runs past the end.
  const char* names[] = {"jpeg", "png", "heic", "tiff", "webp", "bmp", "raw"};
  int position = 0;
  for (const auto& [name, field] : formats) {
    auto* chip = new Chip(QString::fromUtf8(name));
    chip->setObjectName(QStringLiteral("settings.fileType.") + QLatin1String(names[position++]));
    chip->setSelectable(true);
    wrap->addWidget(chip);
    // Being in this list makes a format count for "All" and be set by it; a chip left out would
    // also not be refreshed.
    formatChips_.append({chip, field});
    connect(chip, &Chip::clicked, this, [this, field](bool on) { apply(field, on); });
  }
  // Changes the formats in one copy and applies it once, so a click means one save rather than
  // seven. Calling `apply` per format would also refresh the view between the steps. The list is
  // read at the click; `on` is written to all seven fields, false as well as true.
  connect(allFormats_, &Chip::clicked, this, [this](bool on) {
    AppSettings next = state_.shown;
    for (const auto& [chip, field] : formatChips_) next.*field = on;
    actions_.applySettings(next);
  });
  card->body()->addWidget(chips);
  card->body()->addWidget(paragraph(catalogueText(texts->settingsHeicRawExplanationApple())));
}

// Both controls here can affect the whole application at once: the owner sets theme mode and
// language before it waits for the save.
void SettingsView::addAppearanceCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("appearance"), SectionCard::Kind::plain, QStringLiteral("palette"),
                              catalogueText(texts->settingsSectionAppearance()));
  // In the order of AppearanceMode.
  appearance_ = new SegmentedControl({catalogueText(texts->settingsAppearanceLight()),
                                      catalogueText(texts->settingsAppearanceDark()),
                                      catalogueText(texts->settingsAppearanceSystem())});
  appearance_->setObjectName(QStringLiteral("settings.appearance"));
  // Keys in segment order, so they have to move together with the labels above.
  appearance_->setSegmentKeys({QStringLiteral("light"), QStringLiteral("dark"), QStringLiteral("system")});
  appearance_->setAccessibleName(catalogueText(texts->settingsSectionAppearance()));
  card->body()->addWidget(appearance_);
  // Position 0 is light, 1 dark and 2 system; `show` relies on the same numbering in the other
  // direction.
  connect(appearance_, &SegmentedControl::currentChanged, this,
          [this](int index) { apply(&AppSettings::appearanceMode, static_cast<AppearanceMode>(index)); });

  card->body()->addWidget(label(catalogueText(texts->settingsLanguageSectionTitle())));
  language_ = new DropDown;
  language_->setObjectName(QStringLiteral("settings.language"));
  // Carries an invalid QVariant, which stands for no chosen language. It has to stay the first
  // item, because `show` falls back to item 0 for a tag it cannot find.
  language_->addItem(themedIcon(QStringLiteral("brightness_auto")), catalogueText(texts->settingsLanguageSystem()),
                     QVariant());
  for (const LanguageItem& item : kLanguages) {
    language_->addItem(themedIcon(QStringLiteral("language")), QString::fromUtf8(item.name),
                       QString::fromLatin1(item.tag));
  }
  card->body()->addWidget(language_);
  // QComboBox sends activated for a user's choice, not for setCurrentIndex, and sends it also when
  // the current item is picked again. A changed language can replace this view while the handler
  // is still running; the owner deletes the old one later, so `this` holds until the handler
  // returns.
  connect(language_, &QComboBox::activated, this, [this](int index) {
    const QVariant tag = language_->itemData(index);
    // Both branches have to yield std::optional<QString>, since `apply` deduces one type from the
    // field and the value. Item 4 yields "de", item 0 yields none.
    apply(&AppSettings::language, tag.isValid() ? std::optional<QString>(tag.toString()) : std::nullopt);
  });
}

// Combines the cadence with a row that reports refused notifications. The row depends on an answer
// that arrives later, so it is built hidden and left to `show`.
void SettingsView::addRemindersCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("reminders"), SectionCard::Kind::plain,
                              QStringLiteral("notifications"), catalogueText(texts->settingsSectionReminders()));
  card->body()->addWidget(label(catalogueText(texts->settingsTidyReminderTitle())));
  card->body()->addWidget(paragraph(catalogueText(texts->settingsTidyReminderSubtitle())));
  // In the order of TidyReminderCadence.
  tidyReminder_ = new SegmentedControl({catalogueText(texts->settingsTidyReminderOff()),
                                        catalogueText(texts->settingsTidyReminderWeekly()),
                                        catalogueText(texts->settingsTidyReminderMonthly())});
  tidyReminder_->setObjectName(QStringLiteral("settings.tidyReminder"));
  tidyReminder_->setAccessibleName(catalogueText(texts->settingsTidyReminderTitle()));
  // One name per segment, in the same order as the labels.
  tidyReminder_->setProperty("segmentNames", QStringList{QStringLiteral("settings.tidyReminder.off"),
                                                         QStringLiteral("settings.tidyReminder.weekly"),
                                                         QStringLiteral("settings.tidyReminder.monthly")});
  card->body()->addWidget(tidyReminder_);
  // Does not use `apply`: a new cadence also has to be scheduled and may need permission first,
  // which the owner does around the ordinary update.
  connect(tidyReminder_, &SegmentedControl::currentChanged, this,
          [this](int index) { actions_.chooseTidyReminder(static_cast<TidyReminderCadence>(index)); });

  deniedRow_ = new QWidget;
  deniedRow_->setObjectName(QStringLiteral("settings.tidyReminder.osDenied"));
  auto* denied = new QHBoxLayout(deniedRow_);
  denied->setContentsMargins(0, 0, 0, 0);
  denied->addWidget(
      paragraph(catalogueText(texts->settingsTidyReminderDenied(kProductName)), TextStyle::bodySmall, ColorRole::error),
      1);
  auto* open = new KitButton(ButtonKind::text, catalogueText(texts->commonOpenSettings()));
  open->setObjectName(QStringLiteral("settings.tidyReminder.openSettings"));
  connect(open, &KitButton::clicked, this, [this] { actions_.openNotificationSettings(); });
  denied->addWidget(open);
  // An explicit hide keeps the row out of sight when its parent is shown. `show` reveals it once
  // the cadence is not off and the system has answered no.
  deniedRow_->hide();
  card->body()->addWidget(deniedRow_);
}

// Mixes two sources: the auto-empty days are a field of AppSettings and go through `apply`, while
// the usage switch has its own action and its own place in the view state.
void SettingsView::addDataPrivacyCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("dataPrivacy"), SectionCard::Kind::plain, QStringLiteral("shield"),
                              catalogueText(texts->settingsSectionDataPrivacy()));
  card->body()->addWidget(label(catalogueText(texts->commonTrash())));
  TextLabel* explanation = paragraph(catalogueText(texts->settingsTrashExplanationMacSystemTrash(kProductName)));
  explanation->setObjectName(QStringLiteral("settings.trashExplanation"));
  card->body()->addWidget(explanation);

  auto* autoEmptyRow = new QHBoxLayout;
  autoEmptyRow->addWidget(label(catalogueText(texts->settingsAutoEmptyTrashLabel())), 1);
  autoEmpty_ = new DropDown;
  autoEmpty_->setObjectName(QStringLiteral("settings.autoEmptyTrash"));
  // The data is stored as qint64, the type `showAutoEmptyDays` looks up. Items 0 to 3 hold 0, 7,
  // 30 and 90; the 0 is worded as never instead of a count of days.
  for (const qint64 days : kAutoEmptyDays) {
    const QString shown =
        days == 0 ? catalogueText(texts->settingsNever()) : catalogueText(texts->settingsDaysCount(days));
    autoEmpty_->addItem(shown, QVariant(days));
  }
  autoEmptyRow->addWidget(autoEmpty_);
  card->body()->addLayout(autoEmptyRow);
  connect(autoEmpty_, &QComboBox::activated, this, [this](int index) {
    const QVariant days = autoEmpty_->itemData(index);
    // itemData answers an invalid value for a position without an item, and toLongLong would turn
    // that into 0, which means never. The check drops such a call.
    if (days.isValid()) apply(&AppSettings::autoEmptyTrashDays, days.toLongLong());
  });

  card->body()->addWidget(label(catalogueText(texts->settingsPrivacyLabel())));
  card->body()->addWidget(paragraph(catalogueText(texts->settingsPrivacyExplanation())));
  // Built by hand because `addSwitch` needs an AppSettings field and this value has none. It is
  // therefore missing from `switches_`, and `show` sets it separately from `usageCountsOn`.
  usageCounts_ = new ToggleRow(ToggleRow::Control::switchControl, catalogueText(texts->settingsUsageCountsLabel()),
                               catalogueText(texts->settingsUsageCountsExplanation()));
  usageCounts_->setObjectName(QStringLiteral("settings.usageCounts"));
  // Repeats what `addSwitch` does for its rows, so this one lines up with the rest of the card.
  usageCounts_->setSideInset(0);
  card->body()->addWidget(usageCounts_);
  connect(usageCounts_, &ToggleRow::toggled, this, [this](bool on) { actions_.setUsageCounts(on); });
}

// Prepares an empty container; `showRecents` fills it on the first `show` and again when the list
// differs.
void SettingsView::addRecentCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("recent"), SectionCard::Kind::plain, QStringLiteral("history"),
                              catalogueText(texts->settingsSectionRecentLibraries()));
  auto* rows = new QWidget;
  recentRows_ = new QVBoxLayout(rows);
  recentRows_->setContentsMargins(0, 0, 0, 0);
  recentRows_->setSpacing(4);
  card->body()->addWidget(rows);
}

// Rebuilds the recent rows when the list changed: one per entry, newest first.
void SettingsView::showRecents() {
  const QStringList& recents = state_.shown.recentLibraries;
  // `show` runs for every slider step too, so an unchanged list keeps its rows. The flag is needed
  // for the first call: an empty list equals the empty `recentsShown_`, and without the flag the
  // "no libraries" line would not be created.
  if (recentsBuilt_ && recents == recentsShown_) return;
  recentsBuilt_ = true;
  recentsShown_ = recents;
  // takeAt(0) shifts the remaining items down and answers null when the layout is empty, which
  // ends the loop.
  while (QLayoutItem* item = recentRows_->takeAt(0)) {
    if (QWidget* row = item->widget()) {
      // Deletion waits for the event loop, so the old row must be hidden now or it would stay
      // visible among the new ones.
      row->hide();
      row->deleteLater();  // its remove button may be inside its own click
    }
    // takeAt hands the layout item to the caller. The item does not own its widget, which is why
    // the two are disposed of separately.
    delete item;
  }
  const auto texts = currentLocalizations().catalogue();
  // The placeholder is a row like the others, so the next change of the list clears it through the
  // same loop.
  if (recents.isEmpty()) {
    TextLabel* none = paragraph(catalogueText(texts->settingsNoLibrariesYet()));
    none->setObjectName(QStringLiteral("settings.recent.none"));
    recentRows_->addWidget(none);
    return;
  }
  for (const QString& path : recents) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("settings.recent.row"));
    // Keeps the full path on the row, since the label may hold a shortened one.
    row->setProperty("path", path);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* folder = new QLabel;
    folder->setPixmap(iconPixmap(u"folder", 20, Theme::instance().color(ColorRole::onSurfaceVariant)));
    line->addWidget(folder);
    auto* shown = new TextLabel(QString(), TextStyle::bodyMedium);
    shown->setMinimumWidth(0);
    // Cuts the middle out of a path wider than 560 pixels, so that both its start and the folder's
    // own name stay readable; the tooltip has the whole path.
    shown->setText(shown->fontMetrics().elidedText(path, Qt::ElideMiddle, 560));
    shown->setToolTip(path);
    line->addWidget(shown, 1);
    auto* remove = new IconButton(QStringLiteral("close"), catalogueText(texts->settingsRemoveFromRecentTooltip()));
    remove->setObjectName(QStringLiteral("settings.recent.remove"));
    // `path` is captured by copy. The loop variable refers into `state_.shown`, which the next
    // `show` overwrites, possibly while this very click is being handled.
    connect(remove, &IconButton::clicked, this, [this, path] { actions_.removeRecent(path); });
    line->addWidget(remove);
    recentRows_->addWidget(row);
  }
}

// The four buttons just pass the request on; the work and its messages belong to the owner. The
// size line is the one part `show` changes.
void SettingsView::addDiagnosticsCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("diagnostics"), SectionCard::Kind::collapsible,
                              QStringLiteral("bug_report"), catalogueText(texts->settingsSectionDiagnostics()));
  card->tile()->header()->setObjectName(QStringLiteral("settings.section.diagnostics.header"));
  QVBoxLayout* rows = card->body();
  rows->addWidget(paragraph(catalogueText(texts->settingsDiagnosticsExplanation(kProductName))));
  // Empty until `show` writes the formatted byte count, which starts at 0 and is replaced when the
  // owner knows the real size.
  diagnosticsSize_ = new TextLabel(QString(), TextStyle::labelMedium);
  diagnosticsSize_->setObjectName(QStringLiteral("settings.diagnostics.size"));
  rows->addWidget(diagnosticsSize_);
  KitButton* share = addActionRow(rows, QStringLiteral("settings.diagnostics.share"),
                                  catalogueText(texts->settingsDiagnosticsShareTitle()),
                                  catalogueText(texts->settingsDiagnosticsShareSubtitle()),
                                  catalogueText(texts->settingsDiagnosticsShareButton()))
                         .button;
  // Passes the clicked button along as a widget to relate the sharing to. A rebuild of the view
  // deletes this button, so work that outlasts the click must not keep the bare pointer.
  connect(share, &KitButton::clicked, this, [this, share] { actions_.shareDiagnostics(share); });
  KitButton* save = addActionRow(rows, QStringLiteral("settings.diagnostics.save"),
                                 catalogueText(texts->settingsDiagnosticsSaveTitle()),
                                 catalogueText(texts->settingsDiagnosticsSaveSubtitle()),
                                 catalogueText(texts->settingsDiagnosticsSaveButton()))
                        .button;
  connect(save, &KitButton::clicked, this, [this] { actions_.saveDiagnostics(); });
  KitButton* email = addActionRow(rows, QStringLiteral("settings.diagnostics.email"),
                                  catalogueText(texts->settingsDiagnosticsEmailTitle()),
                                  catalogueText(texts->settingsDiagnosticsEmailSubtitle()),
                                  catalogueText(texts->settingsDiagnosticsEmailButton()))
                         .button;
  connect(email, &KitButton::clicked, this, [this] { actions_.emailSupport(); });
  KitButton* clear =
      addActionRow(rows, QStringLiteral("settings.diagnostics.clear"),
                   catalogueText(texts->settingsDiagnosticsClearTitle()),
                   catalogueText(texts->settingsDiagnosticsClearSubtitle()), catalogueText(texts->commonClear()))
          .button;
  connect(clear, &KitButton::clicked, this, [this] { actions_.clearDiagnostics(); });
}

// Three separate resets: the settings, the marks of kept photos and the tour. Nothing is changed
// here; new values come back through `show`.
void SettingsView::addResetCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("reset"), SectionCard::Kind::collapsible, QStringLiteral("restart_alt"),
                              catalogueText(texts->settingsSectionReset()));
  card->tile()->header()->setObjectName(QStringLiteral("settings.section.reset.header"));
  QVBoxLayout* rows = card->body();
  KitButton* all =
      addActionRow(rows, QStringLiteral("settings.reset.all"), catalogueText(texts->settingsResetAllToDefaultsTitle()),
                   catalogueText(texts->settingsResetAllToDefaultsSubtitle()), catalogueText(texts->commonReset()))
          .button;
  connect(all, &KitButton::clicked, this, [this] { actions_.resetAllSettings(); });
  KitButton* kept =
      addActionRow(rows, QStringLiteral("settings.reset.keptPhotos"),
                   catalogueText(texts->settingsResetKeptPhotosTitle()),
                   catalogueText(texts->settingsResetKeptPhotosSubtitle()), catalogueText(texts->commonReset()))
          .button;
  connect(kept, &KitButton::clicked, this, [this] { actions_.resetKeptPhotos(); });
  // Unlike the two above, this button is worded as a replay, not a reset, although it shares their
  // card and layout.
  KitButton* tour =
      addActionRow(rows, QStringLiteral("settings.reset.tour"), catalogueText(texts->settingsReplayTourTitle()),
                   catalogueText(texts->settingsReplayTourSubtitle()), catalogueText(texts->settingsReplayButton()))
          .button;
  connect(tour, &KitButton::clicked, this, [this] { actions_.replayTour(); });
}

void SettingsView::addShareAndRateCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("shareAndRate"), SectionCard::Kind::plain,
                              QStringLiteral("favorite"), catalogueText(texts->settingsSectionShareAndRate()));
  // As with diagnostics, the button itself is handed on, so the same limit on its lifetime
  // applies.
  KitButton* share =
      addActionRow(card->body(), QStringLiteral("settings.shareApp"),
                   catalogueText(texts->commonShareApp(kProductName)), catalogueText(texts->settingsShareAppSubtitle()),
                   catalogueText(texts->settingsShareAppButton()))
          .button;
  connect(share, &KitButton::clicked, this, [this, share] { actions_.shareApp(share); });
  // The whole result is kept because `show` later needs the row and the subtitle. The subtitle
  // starts empty, as its text depends on the store found in the state.
  const ActionRow rate =
      addActionRow(card->body(), QStringLiteral("settings.rateApp"), catalogueText(texts->commonRateApp(kProductName)),
                   QString(), catalogueText(texts->commonRate()));
  connect(rate.button, &KitButton::clicked, this, [this] { actions_.rateApp(); });
  rateRow_ = rate.row;
  rateSubtitle_ = rate.subtitle;
  // Stays hidden until `show` receives a state with a rate store; without one there is nothing to
  // rate in.
  rateRow_->hide();
}

// The card gets neither icon nor title, because its single row carries both.
void SettingsView::addAboutCard() {
  const auto texts = currentLocalizations().catalogue();
  SectionCard* card = addCard(QStringLiteral("about"), SectionCard::Kind::plain, QString(), QString());
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("settings.about"));
  // Tells the user that the row as a whole reacts, which RowClick below makes true.
  row->setCursor(Qt::PointingHandCursor);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(16);
  auto* info = new QLabel;
  info->setPixmap(iconPixmap(u"info", 24, Theme::instance().color(ColorRole::onSurfaceVariant)));
  line->addWidget(info);
  line->addWidget(label(catalogueText(texts->commonAbout())), 1);
  auto* open = new IconButton(QStringLiteral("chevron_right"), catalogueText(texts->commonAbout()));
  open->setObjectName(QStringLiteral("settings.about.open"));
  // The button needs its own connection: a release it accepts does not reach the row, so RowClick
  // would not see it.
  connect(open, &IconButton::clicked, this, [this] { actions_.openAbout(); });
  // Not stored, since the row owns the filter. The captured `this` outlives it, because the row is
  // deleted together with the view's other children.
  new RowClick(row, [this] { actions_.openAbout(); });
  line->addWidget(open);
  card->body()->addWidget(row);
}

}  // namespace tovrin::app
