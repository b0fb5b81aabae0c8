/*
 * Shows a button that opens the trash screen and a dot that says when the trash has grown large.
 * The constructor starts a first refresh, and open() runs another once the screen it pushed has
 * closed, since the visit may have changed the trash. Both end in setBadged(), which keeps the dot
 * and the coach mark's anchor in step.
 */
#include "screens/trash_screen/trash_icon_button.h"

#include <QPointer>
#include <QVBoxLayout>

#include "packages/ui_kit/dot_badge.h"
#include "packages/ui_kit/icon_button.h"
#include "shell/navigator.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/coach_mark/coach_mark_anchor.h"

namespace tovrin::app {

// Either limit is enough: 3 entries holding 1,073,741,824 bytes show the dot, and so do 20 tiny
// ones, while 19 entries below that size do not.
bool trashBadgeShown(const TrashSummary& summary) {
  return summary.count >= TrashIconButton::kBadgeEntries || summary.bytes >= TrashIconButton::kBadgeBytes;
}

TrashIconButton::TrashIconButton(AppServices& services, TrashScreenParts screenParts, QWidget* parent)
    : QWidget(parent), services_(services), screenParts_(std::move(screenParts)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  button_ = new IconButton(QStringLiteral("delete_outline"),
                           catalogueText(currentLocalizations().catalogue()->commonTrash()));
  button_->setObjectName(QStringLiteral("nav.trash"));
  layout->addWidget(button_);
  dot_ = new DotBadge(button_);
  dot_->setObjectName(QStringLiteral("nav.trash.badge"));
  dot_->hide();
  connect(button_, &IconButton::clicked, this, [this] { detach(open()); });
  connect(&currentLocalizations(), &CurrentLocalizations::changed, this,
          [this] { button_->setToolTip(catalogueText(currentLocalizations().catalogue()->commonTrash())); });
  detach(refresh());
}

QCoro::Task<> TrashIconButton::refresh() {
  // The button can be destroyed while the summary is being worked out; the guard is read after the
  // wait, before the dot is touched.
  const QPointer<TrashIconButton> self(this);
  std::optional<TrashSummary> summary;
  try {
    QCoro::Task<TrashSummary> summing = services_.trash().summary();
    summary = co_await summing;
  } catch (const std::exception&) {
    // The dot keeps what it showed; nothing to tell the user.
  }
  // After a failure the summary is still empty, so the dot is left alone rather than cleared.
  if (self && summary) setBadged(trashBadgeShown(*summary));
}

QCoro::Task<> TrashIconButton::open() {
  const QPointer<TrashIconButton> self(this);
  Navigator* navigator = Navigator::of(this);
  if (navigator == nullptr) co_return;
  QCoro::Task<std::optional<bool>> showing = navigator->push<bool>(new TrashScreen(services_, screenParts_));
  // The wait lasts until the trash screen closes; its result is not used.
  co_await showing;
  if (!self) co_return;
  QCoro::Task<> refreshing = refresh();
  co_await refreshing;
}

void TrashIconButton::setBadged(bool badged) {
  dot_->setVisible(badged);
  // The anchor is attached and detached only when the state changes, so repeated refreshes with
  // the same outcome don't attach it twice.
  if (badged == badged_) return;
  badged_ = badged;
  if (badged) {
    CoachMarkAnchor::attach(button_, CoachMarkId::trashBadge);
  } else {
    CoachMarkAnchor::detach(button_, CoachMarkId::trashBadge);
  }
}

}  // namespace tovrin::app
