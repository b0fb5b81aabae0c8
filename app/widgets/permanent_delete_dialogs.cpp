/*
 * Asks the user, one dialog after another, to agree to the permanent deletion of a plan's photos,
 * and returns the consent as their collected ids. Both public coroutines go through confirmStep
 * and end in finalConsent, the one place where a consent is made. A refusal or an unanswered
 * dialog at any point ends the chain with nullopt. Each public coroutine holds its plan by value,
 * so the plan lasts across the waits.
 */
#include "widgets/permanent_delete_dialogs.h"

#include "packages/ui_kit/kit_button.h"
#include "shell/alert_dialog.h"
#include "shell/dialogs.h"
#include "shell/mounted_guard.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/format_bytes.h"
#include "utils/product_name.h"
#include "widgets/final_confirm_dialog.h"

namespace tovrin::app {

namespace {

// One two-button step: Cancel first (it takes the focus), then the confirm button.
struct ConfirmStep {
  QString dialogId;
  QString title;
  QString body;
  // Names the confirm button, and is also how confirmStep finds it again to set its tone.
  QString confirmId;
  QString confirmLabel;
  // Changes only the button's tone, not how the answer is treated.
  bool destructive = false;
};

// Shows one step and gives true only for the confirm button; a dialog closed without an answer
// counts as a no.
QCoro::Task<bool> confirmStep(QWidget* context, ConfirmStep step) {
  const auto texts = currentLocalizations().catalogue();
  const DialogAction cancel{catalogueText(texts->commonCancel()), false, ButtonKind::text,
                            step.dialogId + QStringLiteral(".cancel")};
  const DialogAction accept{step.confirmLabel, true, ButtonKind::text, step.confirmId};
  auto* content = new AlertDialogContent(step.title, step.body, {cancel, accept});
  // The lookup goes by the id given to the accept action above, so the two must stay the same.
  if (step.destructive) content->findChild<KitButton*>(step.confirmId)->setTone(ButtonTone::error());
  OverlayOptions options;
  options.objectName = step.dialogId;
  QCoro::Task<std::optional<bool>> answering = showDialog<bool>(context, content, options);
  const std::optional<bool> answer = co_await answering;
  co_return answer.value_or(false);
}

// Consent is given photo by photo, so it covers exactly the ids in this plan and does not stretch
// to photos found later.
PermanentDeleteConsent consentFor(const OffDriveSpacePlan& plan) {
  PermanentDeleteConsent consent;
  for (const bridge::PhotoDto& photo : plan.photos) consent.insert(photo.id);
  return consent;
}

// The final dialog, then the consent for every photo of the plan when it answered Delete.
QCoro::Task<std::optional<PermanentDeleteConsent>> finalConsent(QWidget* context, const OffDriveSpacePlan& plan,
                                                                QString bytesLabel) {
  auto* content = new FinalConfirmDialog(plan.photos.size(), bytesLabel, plan.driveNames());
  OverlayOptions options;
  options.objectName = FinalConfirmDialog::kObjectName;
  QCoro::Task<std::optional<bool>> answering = showDialog<bool>(context, content, options);
  const std::optional<bool> answer = co_await answering;
  if (!answer.value_or(false)) co_return std::nullopt;
  // The plan is a reference read again after the wait, so the caller must keep it alive until this
  // task ends; both callers hold it in their own coroutine frame.
  co_return consentFor(plan);
}

}  // namespace

// Asks up to three times: the no-room notice, the first delete step, then the final dialog. An
// empty plan gives nullopt without showing anything.
QCoro::Task<std::optional<PermanentDeleteConsent>> confirmPermanentDeleteOffDrive(QWidget* context,
                                                                                  OffDriveSpacePlan plan) {
  if (plan.isEmpty()) co_return std::nullopt;
  const MountedGuard mounted(context);
  const auto texts = currentLocalizations().catalogue();
  const qint64 count = plan.photos.size();
  // Formatted once, before the first wait, so that all three dialogs state the same size.
  const std::string size = formatBytes(plan.neededBytes()).toStdString();
  const std::string drives = plan.driveNames().toStdString();
  // Despite its delete id, this button only leads on to the next step. An unset freeBytes is shown
  // as zero bytes.
  const ConfirmStep noRoom{QStringLiteral("offDrive.noRoom"),
                           catalogueText(texts->offDriveNoRoomTitle()),
                           catalogueText(texts->offDriveNoRoomBody(
                               count, drives, kProductName, size, formatBytes(kOffDriveSpareBytes).toStdString(),
                               formatBytes(plan.freeBytes.value_or(0)).toStdString())),
                           QStringLiteral("offDrive.noRoom.delete"),
                           catalogueText(texts->offDriveNoRoomDeleteButton()),
                           true};
  QCoro::Task<bool> askingNoRoom = confirmStep(context, noRoom);
  // The wait comes first in the condition, so mounted is read after the dialog has closed; the
  // next dialog needs a context that is still there.
  if (!co_await askingNoRoom || !mounted) co_return std::nullopt;
  const ConfirmStep stepOne{QStringLiteral("offDrive.step1"),
                            catalogueText(texts->offDriveDeleteStep1Title()),
                            catalogueText(texts->offDriveDeleteStep1Body(count, size, drives)),
                            QStringLiteral("offDrive.step1.continue"),
                            catalogueText(texts->offDriveDeleteStep1Continue()),
                            false};
  QCoro::Task<bool> askingStepOne = confirmStep(context, stepOne);
  if (!co_await askingStepOne || !mounted) co_return std::nullopt;
  QCoro::Task<std::optional<PermanentDeleteConsent>> finalAsking =
      finalConsent(context, plan, QString::fromStdString(size));
  // The context is not used after this wait, so mounted is not asked again.
  const std::optional<PermanentDeleteConsent> consent = co_await finalAsking;
  co_return consent;
}

// The shorter chain: one step in the error tone, then the same final dialog, so a consent still
// takes two agreements.
QCoro::Task<std::optional<PermanentDeleteConsent>> confirmSkipCopyOffDrive(QWidget* context, OffDriveSpacePlan plan) {
  if (plan.isEmpty()) co_return std::nullopt;
  const MountedGuard mounted(context);
  const auto texts = currentLocalizations().catalogue();
  const std::string size = formatBytes(plan.neededBytes()).toStdString();
  // Shares its button label with the first delete step above, so a change to that text shows in
  // both chains.
  const ConfirmStep skipCopy{QStringLiteral("offDrive.skipCopy"),
                             catalogueText(texts->offDriveSkipCopyTitle()),
                             catalogueText(texts->offDriveSkipCopyBody(plan.photos.size(), size,
                                                                       plan.driveNames().toStdString(), kProductName)),
                             QStringLiteral("offDrive.skipCopy.continue"),
                             catalogueText(texts->offDriveDeleteStep1Continue()),
                             true};
  QCoro::Task<bool> asking = confirmStep(context, skipCopy);
  if (!co_await asking || !mounted) co_return std::nullopt;
  QCoro::Task<std::optional<PermanentDeleteConsent>> finalAsking =
      finalConsent(context, plan, QString::fromStdString(size));
  const std::optional<PermanentDeleteConsent> consent = co_await finalAsking;
  co_return consent;
}

}  // namespace tovrin::app
