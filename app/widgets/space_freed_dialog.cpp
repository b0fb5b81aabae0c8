/*
 * Tells the user when the space of deleted photos really comes back, with one dialog for each
 * variant not explained before. The kinds of a commit are mapped to variants, those whose names
 * are already stored are left out, and the rest go one by one through a loop that stores the name,
 * then shows the dialog. The names from spaceFreedVariantName are what the preference holds, so
 * renaming one would make its dialog appear again.
 */
#include "widgets/space_freed_dialog.h"

#include "packages/ui_kit/kit_button.h"
#include "services/settings/preferences.h"
#include "shell/alert_dialog.h"
#include "shell/dialogs.h"
#include "shell/mounted_guard.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/product_name.h"

namespace tovrin::app {

namespace {

// Empty for a permanent delete, which has nothing to explain. The switch has no default, so a
// compiler that checks enum switches can point out a kind added later.
std::optional<SpaceFreedVariant> variantOf(DeleteKind kind) {
  switch (kind) {
    case DeleteKind::appleLibrary:
      return SpaceFreedVariant::appleLibrary;
    case DeleteKind::androidLibrary:
      return SpaceFreedVariant::androidLibrary;
    case DeleteKind::tovrinTrash:
      // The application's own trash is called desktopFolder among the variants; this is the one
      // whose text depends on the days of automatic emptying.
      return SpaceFreedVariant::desktopFolder;
    case DeleteKind::systemTrash:
      return SpaceFreedVariant::systemTrash;
    case DeleteKind::permanent:
      break;
  }
  return std::nullopt;
}

// `autoEmptyDays` matters to desktopFolder alone; the other variants ignore it.
QString bodyOf(SpaceFreedVariant variant, qint64 autoEmptyDays) {
  const auto texts = currentLocalizations().catalogue();
  switch (variant) {
    case SpaceFreedVariant::appleLibrary:
      return catalogueText(texts->spaceFreedDialogBodyRecentlyDeleted());
    case SpaceFreedVariant::androidLibrary:
      return catalogueText(texts->spaceFreedDialogBodyPhoneTrash(kProductName));
    case SpaceFreedVariant::androidFolder:
      return catalogueText(texts->spaceFreedDialogBodyAndroidFolder(kProductName));
    case SpaceFreedVariant::desktopFolder:
      // Below 1 the text names no days; 30 gives the text that names 30 days.
      return autoEmptyDays < 1 ? catalogueText(texts->spaceFreedDialogBodyDesktop(kProductName))
                               : catalogueText(texts->spaceFreedDialogBodyDesktopDays(kProductName, autoEmptyDays));
    case SpaceFreedVariant::systemTrash:
      // Leaves the switch for the return below it, so that a value is returned on every path.
      break;
  }
  return catalogueText(texts->spaceFreedDialogBodySystemTrash(kProductName));
}

QCoro::Task<> showExplanation(QWidget* context, SpaceFreedVariant variant, qint64 autoEmptyDays) {
  const auto texts = currentLocalizations().catalogue();
  const DialogAction ok{catalogueText(texts->commonOk()), true, ButtonKind::filled, QStringLiteral("spaceFreed.ok")};
  auto* content =
      new AlertDialogContent(catalogueText(texts->spaceFreedDialogTitle()), bodyOf(variant, autoEmptyDays), {ok});
  OverlayOptions options;
  options.objectName = QStringLiteral("spaceFreed.") + spaceFreedVariantName(variant);
  QCoro::Task<std::optional<bool>> showing = showDialog<bool>(context, content, options);
  // The answer is dropped, as OK is the only button; the wait keeps the next dialog from opening
  // over this one.
  co_await showing;
}

}  // namespace

QString spaceFreedVariantName(SpaceFreedVariant variant) {
  switch (variant) {
    case SpaceFreedVariant::appleLibrary:
      return QStringLiteral("appleLibrary");
    case SpaceFreedVariant::androidLibrary:
      return QStringLiteral("androidLibrary");
    case SpaceFreedVariant::androidFolder:
      return QStringLiteral("androidFolder");
    case SpaceFreedVariant::desktopFolder:
      return QStringLiteral("desktopFolder");
    case SpaceFreedVariant::systemTrash:
      break;
  }
  return QStringLiteral("systemTrash");
}

QList<SpaceFreedVariant> spaceFreedVariantsFor(const QList<DeleteKind>& kinds, const QStringList& seen) {
  QList<SpaceFreedVariant> variants;
  for (const DeleteKind kind : kinds) {
    const std::optional<SpaceFreedVariant> variant = variantOf(kind);
    // Drops kinds without a variant, repeats and variants already explained. For example
    // systemTrash, permanent, tovrinTrash, systemTrash with "desktopFolder" seen gives just
    // systemTrash.
    if (!variant || variants.contains(*variant) || seen.contains(spaceFreedVariantName(*variant))) continue;
    variants.append(*variant);
  }
  return variants;
}

// `kinds` is taken by value so that the list lives in the coroutine's frame across its
// suspensions; `context` and `settings` are not copied, and `settings` must last until the task
// ends.
QCoro::Task<bool> showSpaceFreedDialogOnce(QWidget* context, QList<DeleteKind> kinds, SettingsService& settings) {
  if (kinds.isEmpty()) co_return false;
  const MountedGuard mounted(context);
  QCoro::Task<QStringList> reading =
      Preferences::batch([](PreferencesStore& store) { return store.value(kSpaceFreedSeenKey).toStringList(); });
  // Without a stored value the list is empty, and every variant counts as not yet explained.
  QStringList seen = co_await reading;
  if (!mounted) co_return false;
  const QList<SpaceFreedVariant> variants = spaceFreedVariantsFor(kinds, seen);
  qint64 autoEmptyDays = 0;
  // The settings are loaded only when the one text that needs them is going to show; otherwise the
  // 0 is never looked at.
  if (variants.contains(SpaceFreedVariant::desktopFolder)) {
    QCoro::Task<AppSettings> loading = settings.load();
    autoEmptyDays = (co_await loading).autoEmptyTrashDays;
  }
  bool shown = false;
  for (const SpaceFreedVariant variant : variants) {
    // Covers the time the previous dialog was open; the check after the write covers the write.
    if (!mounted) break;
    // `seen` keeps growing through the loop and is written whole each time, so a later write keeps
    // the names of the earlier ones. If `context` goes during the write, the variant stays stored
    // as explained without having been shown.
    seen.append(spaceFreedVariantName(variant));
    QCoro::Task<> writing =
        Preferences::batch([seen](PreferencesStore& store) { store.setValue(kSpaceFreedSeenKey, seen); });
    co_await writing;
    if (!mounted) break;
    QCoro::Task<> showing = showExplanation(context, variant, autoEmptyDays);
    co_await showing;
    shown = true;
  }
  co_return shown;
}

}  // namespace tovrin::app
