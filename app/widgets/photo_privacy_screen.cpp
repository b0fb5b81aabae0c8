/*
 * Builds the page shown before photo-library access is asked for and keeps the record of whether
 * it was accepted. The page is a back arrow above a scrolling text column and a Continue button;
 * Continue and Escape both end its navigator entry through answerEntry, one with true and one
 * without a value. PhotoPrivacyIntro::show awaits that entry and stores the preference only after
 * a true answer. notYetShown reads the same preference, so a caller asks it first and then awaits
 * show.
 */
#include "widgets/photo_privacy_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "packages/ui_kit/card.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "services/settings/preferences.h"
#include "shell/back_button.h"
#include "shell/dialogs.h"
#include "shell/navigator.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/page_column.h"

namespace tovrin::app {
namespace {

constexpr int kTileSize = 64;
// Half the tile, so the centred icon keeps (64 - 32) / 2 = 16 pixels on each side.
constexpr int kIconSize = 32;
constexpr std::string_view kProduct = "Tovrin";

QWidget* lockTile() {
  auto* tile = new Card(ColorRole::secondaryContainer);
  tile->setRadius(16);
  tile->setFixedSize(kTileSize, kTileSize);
  auto* layout = new QVBoxLayout(tile);
  auto* icon = new QLabel;
  icon->setPixmap(iconPixmap(QStringLiteral("computer"), kIconSize,
                             Theme::instance().color(ColorRole::onSecondaryContainer), icon->devicePixelRatioF()));
  layout->addWidget(icon, 0, Qt::AlignCenter);
  return tile;
}

TextLabel* paragraph(const QString& text, TextStyle style, ColorRole role = ColorRole::onSurface) {
  auto* label = new TextLabel(text, style, role);
  // Wrapped text takes more height as the width shrinks, which is why ColumnHighScrollArea has to
  // ask the column for its height at a given width.
  label->setWordWrap(true);
  return label;
}

// A scroll area that asks for the height its column takes at its width, so that the page can
// stand the column and Continue together in its middle and scrolls only what does not fit.
class ColumnHighScrollArea final : public QScrollArea {
 public:
  QSize sizeHint() const override {
    QSize hint = QScrollArea::sizeHint();
    // Without this the base hint, which Qt caps at a multiple of the font height, could leave a
    // long column scrolling while the page still has room. A column needing 400 pixels at the
    // viewport's width gives a hint of 400 plus the frame on both edges, here 0 because the page
    // sets NoFrame.
    if (const QWidget* column = widget(); column && column->hasHeightForWidth()) {
      hint.setHeight(column->heightForWidth(viewport()->width()) + 2 * frameWidth());
    }
    return hint;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    // A change of height alone leaves the hint as it was, so the layout is asked to measure again
    // only when the width differs.
    const bool widthChanged = event->size().width() != event->oldSize().width();
    QScrollArea::resizeEvent(event);
    if (widthChanged) updateGeometry();  // the column's height follows its width
  }
};

}  // namespace

// Shared by notYetShown and markShown; changing the text would show the page again to everyone who
// already continued.
const QString PhotoPrivacyIntro::kShownKey = QStringLiteral("photo_privacy_intro_shown");

PhotoPrivacyScreen::PhotoPrivacyScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("permission.privacyPage"));
  // Held for the whole constructor, because `t` only refers to the catalogue this pointer keeps
  // alive.
  const std::shared_ptr<const AppLocalizations> catalogue = currentLocalizations().catalogue();
  const AppLocalizations& t = *catalogue;

  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("permission.privacyScreen"));
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 24, 0, 16);
  columnLayout->setSpacing(16);
  columnLayout->addWidget(lockTile());
  columnLayout->addWidget(paragraph(catalogueText(t.photoPrivacyTitleMac()), TextStyle::headlineSmall));
  columnLayout->addWidget(paragraph(catalogueText(t.photoPrivacyBody(kProduct)), TextStyle::bodyLarge));
  columnLayout->addWidget(
      paragraph(catalogueText(t.photoPrivacyNextMac(kProduct)), TextStyle::bodyMedium, ColorRole::onSurfaceVariant));

  auto* scroll = new ColumnHighScrollArea;
  scroll->setAccessibleName(catalogueText(t.photoPrivacyTitleMac()));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(pageColumn(column));
  // Preferred lets the layout shrink the area below its hint in a short window, and the column
  // then scrolls; Expanding would compete with the stretches that centre it.
  scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

  auto* proceed = new KitButton(ButtonKind::filled, catalogueText(t.offDriveDeleteStep1Continue()));
  proceed->setObjectName(QStringLiteral("permission.privacyContinue"));
  proceed->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // This true is the value show() awaits, and the only answer that leads to the preference being
  // stored.
  connect(proceed, &KitButton::clicked, this, [this] { answerEntry(this, true); });
  QWidget* bottom = pageColumn(proceed);
  bottom->layout()->setContentsMargins(kPageSideInset, 8, kPageSideInset, 24);

  // The way back without continuing, where every pushed page has it.
  auto* topBar = new QHBoxLayout;
  topBar->setContentsMargins(8, 8, 8, 0);
  topBar->addWidget(new BackButton);
  topBar->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(topBar);
  // The column and Continue under it stand together in the page's middle.
  layout->addStretch(1);
  layout->addWidget(scroll);
  layout->addWidget(bottom);
  layout->addStretch(1);
  proceed->setFocus();
}

void PhotoPrivacyScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    // Ends the entry without a value, which show() reads as false through value_or.
    answerEntry(this);
    return;
  }
  QWidget::keyPressEvent(event);
}

QCoro::Task<bool> PhotoPrivacyIntro::notYetShown() {
  try {
    // A preference never written reads as an invalid value, whose toBool() is false, so a first
    // run answers true here.
    auto reading = Preferences::batch([](PreferencesStore& store) { return store.value(kShownKey).toBool(); });
    const bool shown = co_await reading;
    co_return !shown;
  } catch (const std::exception&) {
    co_return false;
  }
}

QCoro::Task<bool> PhotoPrivacyIntro::show(QWidget* context) {
  Navigator* navigator = Navigator::of(context);
  // With no navigator around `context` the page cannot be shown; the answer is the same false as a
  // refusal, and nothing is stored.
  if (!navigator) co_return false;
  auto pushing = navigator->push<bool>(new PhotoPrivacyScreen);
  const std::optional<bool> answer = co_await pushing;
  if (!answer.value_or(false)) co_return false;
  // Awaited before answering, so the write has finished or failed by the time the caller goes on.
  // markShown swallows a store's exception, so a failed write still answers true.
  auto marking = markShown();
  co_await marking;
  co_return true;
}

QCoro::Task<> PhotoPrivacyIntro::markShown() {
  try {
    auto writing = Preferences::batch([](PreferencesStore& store) { store.setValue(kShownKey, true); });
    co_await writing;
  } catch (const std::exception&) {
    // Shown again next time: better than failing the scan the user asked for.
  }
}

}  // namespace tovrin::app
