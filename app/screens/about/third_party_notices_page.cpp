/*
 * Builds a scrolling page from a title bar and one content column: a centred heading block, then a
 * collapsible row for each licence entry. The constructor does all the work once. It reads the
 * entries while making the rows and does not keep them, so a page already open shows the notices
 * it was made with.
 */
#include "screens/about/third_party_notices_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "packages/ui_kit/expandable_tile.h"
#include "packages/ui_kit/text_label.h"
#include "services/about/maker_info.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/app_version_text.h"
#include "widgets/page_title_bar.h"

namespace tovrin::app {

namespace {

// Joins the packages into one heading, so the packages a and b read "a, b", and puts the licence
// text in a padded body that the tile receives. The row comes back without a parent; adding it to
// the caller's layout gives it one.
QWidget* noticeRow(const LicenceEntry& entry) {
  auto* text = new TextLabel(entry.text, TextStyle::bodySmall, ColorRole::onSurfaceVariant);
  text->setObjectName(QStringLiteral("notices.text"));
  text->setWordWrap(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 0, 16, 12);
  column->addWidget(text);
  auto* row = new ExpandableTile(entry.packages.join(QStringLiteral(", ")), body);
  row->setObjectName(QStringLiteral("notices.entry"));
  return row;
}

}  // namespace

ThirdPartyNoticesPage::ThirdPartyNoticesPage(std::vector<LicenceEntry> entries, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("notices.page"));
  const auto texts = currentLocalizations().catalogue();
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(
      new PageTitleBar(QStringLiteral("notices.titleBar"), catalogueText(texts->aboutScreenThirdPartyNotices())));

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(24, 16, 24, 24);
  column->setSpacing(4);
  auto* name = new TextLabel(QStringLiteral("Tovrin"), TextStyle::headlineSmall);
  name->setAlignment(Qt::AlignHCenter);
  column->addWidget(name);
  auto* version = new AppVersionText([](const QString& shown) { return shown; });
  version->setAlignment(Qt::AlignHCenter);
  column->addWidget(version);
  auto* legal = new TextLabel(MakerInfo::legalLine(), TextStyle::bodySmall, ColorRole::onSurfaceVariant);
  legal->setObjectName(QStringLiteral("notices.legal"));
  legal->setAlignment(Qt::AlignHCenter);
  column->addWidget(legal);
  column->addSpacing(16);
  for (const LicenceEntry& entry : entries) column->addWidget(noticeRow(entry));
  // Takes up the spare height, so a short list stays packed at the top.
  column->addStretch(1);

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("notices.scroll"));
  scroll->setAccessibleName(catalogueText(currentLocalizations().catalogue()->aboutScreenThirdPartyNotices()));
  // Makes the content follow the viewport's width, which the word-wrapped licence texts need in
  // order to rewrap when the window is resized.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(content);
  page->addWidget(scroll, 1);
}

}  // namespace tovrin::app
