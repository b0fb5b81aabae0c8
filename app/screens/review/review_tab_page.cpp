#include "screens/review/review_tab_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "packages/ui_kit/text_label.h"
#include "screens/review/grouping_button.h"
#include "screens/review/list_header.h"
#include "screens/review/review_state.h"
#include "screens/review/sort_mode_header.h"
#include "services/current_localizations.h"
#include "utils/catalogue_text.h"

namespace tovrin::app {

namespace {
constexpr int kListPadding = 12;
constexpr int kEmptyMargin = 24;
}  // namespace

ReviewTabPage::ReviewTabPage(ReviewState& state, ReviewTabKind kind, QWidget* parent)
    : QWidget(parent), state_(&state), kind_(kind), view_(reviewTabView(kind)) {
  setObjectName(QStringLiteral("review.page.") + view_.key);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("review.") + view_.key);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  outer->addWidget(scroll_);

  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(kListPadding, kListPadding, kListPadding, kListPadding);
  header_ = makeHeader();
  if (header_) layout->addWidget(header_);
  empty_ = new TextLabel(QString(), TextStyle::titleMedium);
  empty_->setObjectName(QStringLiteral("review.empty"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  empty_->setContentsMargins(kEmptyMargin, kEmptyMargin, kEmptyMargin, kEmptyMargin);
  layout->addWidget(empty_, 1);
  layout->addStretch();
  scroll_->setWidget(column);
  refresh();
}

QWidget* ReviewTabPage::makeHeader() {
  const auto texts = currentLocalizations().catalogue();
  switch (view_.header) {
    case ReviewTabHeader::none:
      return nullptr;
    case ReviewTabHeader::everythingElseNote: {
      auto* note = new TextLabel(catalogueText(texts->reviewEverythingElseHeader()), TextStyle::bodyMedium,
                                 ColorRole::onSurfaceVariant);
      note->setObjectName(QStringLiteral("review.everythingElseHeader"));
      note->setWordWrap(true);
      return note;
    }
    case ReviewTabHeader::groupingAndSort:
      grouping_ = new GroupingButton;
      connect(grouping_, &GroupingButton::pressed, this, &ReviewTabPage::groupingPressed);
      [[fallthrough]];
    case ReviewTabHeader::sort:
    case ReviewTabHeader::sortWithoutSimilarity:
      sort_ = new SortModeHeader(view_.header != ReviewTabHeader::sortWithoutSimilarity);
      connect(sort_, &SortModeHeader::modeChosen, this, [this](ReviewSortMode mode) {
        if (state_) state_->changeSortMode(mode);
      });
      connect(sort_, &SortModeHeader::directionToggled, this, [this] {
        if (state_) state_->toggleSortDirection();
      });
      return new ListHeader(grouping_, sort_);
  }
  return nullptr;
}

const ReviewTab* ReviewTabPage::tab() const { return state_ ? state_->lists().tab(kind_) : nullptr; }

void ReviewTabPage::refresh() {
  const ReviewTab* shown = tab();
  if (!shown) return;
  const AppSettings& settings = state_->settings();
  if (sort_) {
    const ReviewSortMode mode = kind_ == ReviewTabKind::exactDuplicates ? state_->lists().exactSortMode()
                                                                         : settings.reviewSortMode;
    sort_->setValues(mode, settings.reviewSortAscending);
  }
  if (grouping_) {
    grouping_->setValues(state_->groupingLevelLabel(), static_cast<std::int64_t>(shown->groups.size()),
                         state_->regrouping());
  }
  const bool empty = shown->amount() == 0;
  empty_->setVisible(empty);
  if (empty) empty_->setText(reviewTabEmptyText(*currentLocalizations().catalogue(), kind_));
}

void ReviewTabPage::setLayoutFacts(bool nested, double bodyHeight) {
  nested_ = nested;
  bodyHeight_ = bodyHeight;
}

}  // namespace tovrin::app
