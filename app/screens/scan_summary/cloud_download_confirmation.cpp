/*
 * Builds the content of the dialog that asks before cloud files are downloaded: the size, the free
 * space when it is known, and a warning when that space is too small. Everything is worked out
 * once in the constructor from the two byte counts, and later changes in free space are not
 * followed. The widget starts no download; either button hands its answer, true or false, to
 * answerEntry.
 */
#include "screens/scan_summary/cloud_download_confirmation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "shell/dialogs.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/format_bytes.h"

namespace tovrin::app {
namespace {

TextLabel* paragraph(const QString& text, ColorRole role, const char* objectName) {
  auto* label = new TextLabel(text, TextStyle::bodyMedium, role);
  label->setWordWrap(true);
  label->setObjectName(QString::fromLatin1(objectName));
  return label;
}

// The icon and its text both use the error colour. The icon is drawn into a pixmap here, with the
// theme's colour at this moment. The text takes the remaining width and wraps beside the icon,
// which is aligned to the top of the row.
QWidget* warning(const AppLocalizations& texts) {
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("summary.downloadWarning"));
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* icon = new QLabel;
  icon->setPixmap(iconPixmap(u"warning", 20, Theme::instance().color(ColorRole::error), holder->devicePixelRatioF()));
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(paragraph(catalogueText(texts.scanSummaryScreenDownloadCloudFilesNotEnoughSpace()), ColorRole::error,
                           "summary.downloadWarningText"),
                 1);
  return holder;
}

}  // namespace

CloudDownloadConfirmation::CloudDownloadConfirmation(qint64 downloadBytes, std::optional<qint64> freeBytes,
                                                     QWidget* parent)
    : QWidget(parent) {
  const auto texts = currentLocalizations().catalogue();
  setMaximumWidth(480);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Each gap is added by hand, so the optional parts bring their own 12 px and leave no empty gap
  // when they are absent.
  column->setSpacing(0);
  auto* title =
      new TextLabel(catalogueText(texts->scanSummaryScreenDownloadCloudFilesConfirmTitle()), TextStyle::headlineSmall);
  title->setWordWrap(true);
  column->addWidget(title);
  column->addSpacing(16);
  const std::string size = formatBytes(downloadBytes).toStdString();
  column->addWidget(paragraph(catalogueText(texts->scanSummaryScreenDownloadCloudFilesConfirmBody(size)),
                              ColorRole::onSurfaceVariant, "summary.downloadBody"));
  // No value means the free space is unknown, and the line is left out. Zero is a known value and
  // is shown.
  if (freeBytes) {
    column->addSpacing(12);
    const std::string free = formatBytes(*freeBytes).toStdString();
    column->addWidget(paragraph(catalogueText(texts->scanSummaryScreenDownloadCloudFilesFreeSpace(free)),
                                ColorRole::onSurfaceVariant, "summary.downloadFreeSpace"));
  }
  // Compares the exact byte counts, not the formatted texts. With 5000 bytes to download, 4999
  // free is short and 5000 is enough. Unknown free space never counts as short, so it brings no
  // warning and the download button stays filled.
  const bool spaceShort = freeBytes && *freeBytes < downloadBytes;
  if (spaceShort) {
    column->addSpacing(12);
    column->addWidget(warning(*texts));
  }
  column->addSpacing(24);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  // Pushes both buttons to the right edge.
  actions->addStretch(1);
  auto* cancel = new KitButton(ButtonKind::text, catalogueText(texts->commonCancel()));
  cancel->setObjectName(QStringLiteral("summary.downloadDialog.cancel"));
  // Still possible while the space is short, but no longer the action put forward.
  auto* download = new KitButton(spaceShort ? ButtonKind::outlined : ButtonKind::filled,
                                 catalogueText(texts->scanSummaryScreenDownloadCloudFilesConfirmAction()));
  download->setObjectName(QStringLiteral("summary.downloadDialog.confirm"));
  connect(cancel, &KitButton::clicked, this, [this] { answerEntry(this, false); });
  connect(download, &KitButton::clicked, this, [this] { answerEntry(this, true); });
  actions->addWidget(cancel);
  actions->addWidget(download);
  column->addLayout(actions);
}

}  // namespace tovrin::app
